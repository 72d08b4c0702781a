// The device information the upgrade needs (firmware version, reset-address flag, FTP port, serial number),
// read from the first source that gives it: the new and the old getparam form, configfile.cgi,
// parafile.html, then config.ini over FTP.
#ifndef SETROVA_UPGRADE_DEVICE_INFO_H
#define SETROVA_UPGRADE_DEVICE_INFO_H

#include <stdint.h>

#include <string>

#include "upgrade/upgrade_lib.h"

namespace upgrade {

// The largest answer a source may give: these texts are a few hundred bytes.
constexpr uint32_t kMaxInfoAnswer = 64u * 1024u;
// config.ini is read up to this many bytes.
constexpr uint32_t kMaxConfigFileRead = 10240u;

// The readers of the answers; each fills *info only when the whole form is there.
bool ParseGetparamQuoted(const std::string& text, UpgradeDeviceInfo* info); // name='value'
bool ParseGetparamPlain(const std::string& text, UpgradeDeviceInfo* info);  // name = value
// The three header forms; each header line ends in CR LF or in LF alone (a legacy device's config.ini as it
// keeps it).
bool ParseConfigText(const std::string& text, UpgradeDeviceInfo* info);

struct DeviceInfoSources {
    UpgradeHttpTransport transport;
    void* transportContext;
    AsyncService* service; // config.ini over FTP
    uint32_t timeoutMs;
};

// 0 with *info filled, or the last source's failure; a device that cannot be reached ends the chain at once.
// *configText: the configuration text the information came from (parafile.html's text area alone), empty
// when a getparam form gave it. config.ini is fetched from FTP port 21, or, when that fails, from the port
// the device's "/setup/network.html" or "/setup/mailftp.html" shows.
int32_t ReadDeviceInfo(const DeviceInfoSources& sources, const UpgradeConnectSettings& device,
                       UpgradeDeviceInfo* info, std::string* configText);

} // namespace upgrade

#endif

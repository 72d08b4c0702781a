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
bool ParseConfigText(const std::string& text, UpgradeDeviceInfo* info);     // the three header forms

struct DeviceInfoSources {
    UpgradeHttpTransport transport;
    void* transportContext;
    AsyncService* service; // config.ini over FTP
    uint32_t timeoutMs;
};

// 0 with *info filled, or the last source's failure; a device that cannot be reached ends the chain at once.
int32_t ReadDeviceInfo(const DeviceInfoSources& sources, const UpgradeConnectSettings& device,
                       UpgradeDeviceInfo* info);

} // namespace upgrade

#endif

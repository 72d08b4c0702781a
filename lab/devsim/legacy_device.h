// A simulated device of the legacy families 1 to 4 (setrova-devsim device, a parameter fixture that names a
// config.ini template; see lab/README.md "Legacy devices"). It has no parameter CGIs: its settings are the
// file config.ini in its FTP root, which its CGIs, its configuration pages and FTP uploads read and change,
// and which it applies when it starts (host name, address, DHCP, root password, FTP port, software version).
// The family, the third character of its model name, decides which command CGIs it has.
#ifndef SETROVA_LAB_DEVSIM_LEGACY_DEVICE_H
#define SETROVA_LAB_DEVSIM_LEGACY_DEVICE_H

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lab/devsim/param_list.h"

namespace devsim {

struct DeviceAnswer;
struct HttpDeviceConfig;

// Where a client finds the device's config.ini besides FTP.
enum class LegacyConfigSource {
    kConfigCgi, // "/cgi-bin/admin/configfile.cgi" answers the file
    kParaPage,  // "/setup/parafile.html" holds it in a read-only text area
    kFtpOnly,   // neither: FTP alone
};

// How the device's FTP port shows in its setup pages.
enum class FtpPortInput {
    kQuoted, // <input type="text" name="ftpport" value="21">
    kBare,   // <input type=text name=ftpport value=21>
    kNone,   // no such input: the client must take port 21
};

class LegacyDevice {
  public:
    // Whether the parameter fixture describes a legacy device.
    static bool Describes(const ParamList& fixture);

    // Reads the fixture's legacy keys and writes the factory config.ini (the fixture's template with the
    // device's starting address and password) into the device's FTP root. False with a reason.
    bool Load(const ParamList& fixture, const std::string& fixtureDir, const HttpDeviceConfig& config,
              std::string* error);

    // Answers a request to `path` with `data` (query or body); `running` is what the device runs with
    // (system_hostname, network_ipaddress, ...): a host name or root password set by a CGI takes effect at
    // once, the password coming back in `password`. False when the device has no such path.
    bool Answer(const std::string& path, const std::string& data, ParamList* running, DeviceAnswer* answer,
                std::optional<std::string>* password);

    // Applies config.ini as the device does when it starts: its host name, address (network_ipaddress),
    // DHCP ("install enabled" as network_resetip), software version, HTTP and FTP ports go into `running`,
    // its root password into `password`. False with a reason.
    bool Boot(ParamList* running, std::string* password, std::string* error);
    // Puts the factory config.ini back (a factory restore, before the device starts again).
    bool RestoreFactory(std::string* error);
    // Writes a newly flashed software version into config.ini.
    bool SetSoftwareVersion(const std::string& version, std::string* error);
    // A client finished uploading config.ini: the device keeps the settings the upload does not name. True
    // in `reset` when the upload asks for a reset ("reset system" YES). Its root password takes effect at
    // once, as one set through a CGI does (a client logs in with it next): it comes back in `password`.
    // Everything else waits for the next start. False with a reason.
    bool ConfigUploaded(bool* reset, std::optional<std::string>* password, std::string* error);

  private:
    bool ReadConfig(std::string* text, std::string* error) const;
    bool WriteConfig(const std::string& text, std::string* error);
    struct ConfigChange {
        const char* section;
        const char* item;
        std::string value;
        int index = -1; // the line "(index)value" of an item of several values; -1 for a plain item
    };
    // Writes the changes into config.ini in order. False with a reason.
    bool ChangeConfig(const std::vector<ConfigChange>& changes, std::string* error);
    void SetParams(const std::string& data, ParamList* running, DeviceAnswer* answer,
                   std::optional<std::string>* password);
    void SystemSettings(const std::string& data, ParamList* running, DeviceAnswer* answer);
    void RootPassword(const std::string& data, DeviceAnswer* answer, std::optional<std::string>* password);
    std::string SystemInfo(const ParamList& running) const;
    std::string SetupPage(const char* title, bool carriesFtpPort, const ParamList& running) const;

    int family_ = 0;
    std::string model_;
    std::string configPath_;
    std::string factoryConfig_;
    std::string lastConfig_; // the file as the device last wrote or took it: what a partial upload keeps
    LegacyConfigSource source_ = LegacyConfigSource::kConfigCgi;
    FtpPortInput ftpPortInput_ = FtpPortInput::kQuoted;
    // The FTP port input is on "/setup/mailftp.html", not "/setup/network.html".
    bool ftpPortOnMailPage_ = false;
    bool setParam_ = false; // it has "/cgi-bin/admin/setparam.cgi" although its family has not (3, 4)
    std::vector<std::pair<std::string, std::string>> sysinfo_; // further Key=Value lines of sysinfo.cgi
};

} // namespace devsim

#endif

// One simulated parameter-API device: its parameters, its credentials and the CGIs it answers.
#ifndef SETROVA_LAB_DEVSIM_HTTP_DEVICE_H
#define SETROVA_LAB_DEVSIM_HTTP_DEVICE_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lab/devsim/http_auth.h"
#include "lab/devsim/http_device_config.h"
#include "lab/devsim/http_request.h"
#include "lab/devsim/legacy_device.h"
#include "lab/devsim/param_list.h"
#include "lab/devsim/wireless_sim.h"

namespace devsim {

struct DeviceAnswer {
    int status = 200;
    std::string challenge; // WWW-Authenticate value of a 401
    std::string body;
    std::string authScheme; // for the log (see AuthVerdict)
    std::string nc;
    // "reboot", "restore", "password", "datetime", "pppoe-test-start", "pppoe-test-stop", "wlan-test-start"
    std::vector<std::string> events;
    bool paramsChanged = false;
};

class HttpDevice {
  public:
    // Reads the device's parameter fixture and writes the config's presets over it; the result is also
    // the device's factory list. False with a reason.
    bool Load(const HttpDeviceConfig& config, std::string* error);

    DeviceAnswer Answer(const HttpRequest& request);

    // Puts the factory parameters and the configured password back, as a factory restore does (a legacy
    // device: its factory config.ini, applied by the next Boot).
    void RestoreFactory();

    // What the device does when it starts again: a legacy device applies its config.ini (host name,
    // address, DHCP, root password, HTTP and FTP ports, software version); the others keep their
    // parameters. False with a reason.
    bool Boot(std::string* error);
    // Takes a newly flashed firmware version as the device's own. False with a reason.
    bool SetFirmwareVersion(const std::string& version, std::string* error);
    // The port of the device's FTP server: a legacy device's "ftp port" as it started with it, else 21.
    uint16_t FtpPort() const;
    bool IsLegacy() const { return legacy_ != nullptr; }
    // A legacy device's config.ini was uploaded (see LegacyDevice::ConfigUploaded); `passwordChanged` when
    // it brought a new root password, which the device now checks.
    bool ConfigUploaded(bool* reset, bool* passwordChanged, std::string* error);

    const HttpDeviceConfig& config() const { return config_; }
    const ParamList& params() const { return params_; }
    ParamList& params() { return params_; }

  private:
    void LegacyAnswer(const std::string& path, const std::string& data, DeviceAnswer* answer);
    void GetParams(const std::string& data, DeviceAnswer* answer) const;
    void SetParams(const std::string& data, DeviceAnswer* answer);
    void RunCommand(const std::string& path, const std::string& data, DeviceAnswer* answer);
    void ChangePassword(const std::string& password, DeviceAnswer* answer);
    std::string SystemInfo() const;
    void PppoeTest(const std::string& path, DeviceAnswer* answer);
    std::string NextScriptedReply(const std::string& path);

    HttpDeviceConfig config_;
    std::string factoryPassword_;
    ParamList params_;
    ParamList factoryParams_;
    std::map<std::string, size_t> played_; // scripted CGI path -> replies given so far
    bool pppoeTestRunning_ = false;
    std::unique_ptr<DeviceAuth> auth_;
    WirelessSim wireless_;
    std::unique_ptr<LegacyDevice> legacy_; // set for a device of the legacy families
};

} // namespace devsim

#endif

// One simulated parameter-API device: its parameters, its credentials and the CGIs it answers.
#ifndef SETROVA_LAB_DEVSIM_HTTP_DEVICE_H
#define SETROVA_LAB_DEVSIM_HTTP_DEVICE_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lab/devsim/http_auth.h"
#include "lab/devsim/http_device_config.h"
#include "lab/devsim/http_request.h"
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

    // Puts the factory parameters and the configured password back, as a factory restore does.
    void RestoreFactory();

    const HttpDeviceConfig& config() const { return config_; }
    const ParamList& params() const { return params_; }
    ParamList& params() { return params_; }

  private:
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
};

} // namespace devsim

#endif

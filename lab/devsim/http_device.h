// One simulated parameter-API device: its parameters, its credentials and the CGIs it answers.
#ifndef SETROVA_LAB_DEVSIM_HTTP_DEVICE_H
#define SETROVA_LAB_DEVSIM_HTTP_DEVICE_H

#include <memory>
#include <string>
#include <vector>

#include "lab/devsim/http_auth.h"
#include "lab/devsim/http_device_config.h"
#include "lab/devsim/http_request.h"
#include "lab/devsim/param_list.h"

namespace devsim {

struct DeviceAnswer {
    int status = 200;
    std::string challenge; // WWW-Authenticate value of a 401
    std::string body;
    std::string authScheme; // for the log (see AuthVerdict)
    std::string nc;
    std::vector<std::string> events; // "reboot", "restore", "password", "datetime"
    bool paramsChanged = false;
};

class HttpDevice {
  public:
    // Reads the device's parameter fixture. False with a reason.
    bool Load(const HttpDeviceConfig& config, std::string* error);

    DeviceAnswer Answer(const HttpRequest& request);

    const HttpDeviceConfig& config() const { return config_; }
    const ParamList& params() const { return params_; }

  private:
    void GetParams(const std::string& data, DeviceAnswer* answer) const;
    void SetParams(const std::string& data, DeviceAnswer* answer);
    void RunCommand(const std::string& path, const std::string& data, DeviceAnswer* answer);
    void ChangePassword(const std::string& password, DeviceAnswer* answer);
    std::string SystemInfo() const;

    HttpDeviceConfig config_;
    ParamList params_;
    std::unique_ptr<DeviceAuth> auth_;
};

} // namespace devsim

#endif

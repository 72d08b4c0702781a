// Test-side access to simulated devices of one identity each (setrova-devsim device): one MAC, address,
// parameter list and password shared by discovery, the CGIs and echo, and reboots that take the device
// away for real. Tests link this as part of setrova_labkit.
#ifndef SETROVA_LAB_LABKIT_DEVICE_LAB_H
#define SETROVA_LAB_LABKIT_DEVICE_LAB_H

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lab/labkit/lab_env.h"

namespace lab {

class DeviceSimulator {
  public:
    struct Options {
        std::vector<std::string> deviceLines; // lines of a device file of the device mode (see lab/README.md)
        // Parameter lists written beside the device file, by file name, so that params=NAME finds them;
        // params= may also name a file of lab/fixtures/ through FixturePath().
        std::vector<std::pair<std::string, std::string>> fixtures;
    };
    // Writes the files, starts the simulator in `ns` (it puts each device's address on eth0 itself) and
    // waits until every device is up. nullptr with a reason.
    static std::unique_ptr<DeviceSimulator> Start(const LabEnvironment& lab, const std::string& ns,
                                                  const Options& options, std::string* error);

    // One logged event: `device` is the MAC (12 upper-case hex digits); `kind` is up, down, reboot,
    // restore, password, datetime, pppoe-test-start, pppoe-test-stop or wlan-test-start; `address` is set
    // for up.
    struct Event {
        std::string device, kind, address;
    };
    std::vector<Event> Events() const;
    // How many events are logged so far: the mark from which WaitForEvent looks.
    size_t EventCount() const;
    // Polls the log until an event of `kind` for the device appears among the events from position
    // `from` on, for at most `timeout`. False when none came; `found` receives the first match.
    bool WaitForEvent(const std::string& mac, const std::string& kind, size_t from,
                      std::chrono::milliseconds timeout, Event* found = nullptr) const;

    // The device's requests, as HttpDeviceSimulator reads them (its `device` field holds the MAC).
    std::vector<HttpDeviceSimulator::Request> Requests(const std::string& mac) const;
    // The device's parameter list as it stands (name='value' CR LF lines), "" when unknown.
    std::string Params(const std::string& mac) const;
    // One value of that list; false when the device lacks the name.
    bool Param(const std::string& mac, const std::string& name, std::string* value) const;
    // The root folder of the FTP server of a device with `ftp` in its line: what was uploaded to it.
    std::string FtpRoot(const std::string& mac) const;

  private:
    DeviceSimulator() = default;
    std::unique_ptr<LabProcess> process_;
    std::string logPath_;
    std::string stateDir_;
};

} // namespace lab

#endif

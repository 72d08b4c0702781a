// Where each device of the one-identity mode is and when it moves: up at its address, going down after a
// reboot or restore, gone for a while, coming back (through 0.0.0.0 and a link-local address when told so)
// at the address its parameters now hold. Moving a device changes all its faces at once: the address on
// eth0 (echo), the HTTP listener, the address in its discovery replies and its FTP server (when it has one).
// A device that goes down with a firmware file uploaded to its FTP root comes back with that firmware's
// version. A legacy device comes back with the settings of its config.ini, and resets when an uploaded
// config.ini asks it to.
#ifndef SETROVA_LAB_DEVSIM_DEVICE_LIFECYCLE_H
#define SETROVA_LAB_DEVSIM_DEVICE_LIFECYCLE_H

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "lab/devsim/discovery_sim.h"
#include "lab/devsim/event_log.h"
#include "lab/devsim/ftp_daemon.h"
#include "lab/devsim/http_sim.h"
#include "lab/devsim/identity_device.h"
#include "lab/devsim/serve_loop.h"

namespace devsim {

class DeviceLifecycle : public LoopPart {
  public:
    // `ftpFolder`: where the devices with an FTP server get their folders (named by their MAC).
    DeviceLifecycle(const std::vector<IdentityDevice>& devices, HttpServer* http, DiscoveryResponder* discovery,
                    EventLog* log, const std::string& ftpFolder);

    // Brings every device up at its starting address. False with a reason.
    bool Start(std::string* error);
    // Takes every device's address off the interface again (at the end of the run).
    void Finish();
    // A request made the device reboot ("reboot") or reboot into its factory settings ("restore"), or
    // changed its password ("password": its FTP login takes the new one).
    void OnHttpEvent(size_t device, const std::string& kind);

    int WaitDescriptor() const override { return -1; }
    int64_t MsUntilDue() const override;
    bool Step() override;

  private:
    using Clock = std::chrono::steady_clock;
    enum class Phase {
        kUp,         // at its address for good
        kRebooting,  // still answering the request that rebooted it
        kDown,       // gone until `due`
        kComingBack, // at an interim address (0.0.0.0 or link-local) until `due`
        kGone,       // never back
    };
    struct Stage {
        std::string address; // "0.0.0.0": discovery only, no address on the interface
        uint32_t ms;         // how long it lasts, unless it is the last
    };
    struct State {
        Phase phase = Phase::kUp;
        Clock::time_point due;
        bool restore = false;
        std::string onInterface; // the address added to eth0, "" when none
        std::deque<Stage> stages;
    };

    bool Advance(size_t device, std::string* error);
    bool GoDown(size_t device, std::string* error);
    bool ComeBack(size_t device, std::string* error);
    bool EnterNextStage(size_t device, std::string* error);
    bool MoveTo(size_t device, const std::string& address, std::string* error);
    bool LeaveAddress(size_t device, std::string* error);
    // The address the device comes back at: its DHCP address when it is told to use DHCP and has one,
    // else its network_ipaddress.
    std::string RoutableAddress(size_t device);
    // Takes the version of an uploaded firmware file as the device's own.
    bool Flash(size_t device, std::string* error);
    // A server told to close mid-upload dies once the upload has reached its size.
    void CloseFtpMidUpload();
    void WatchConfigUploads();

    const std::vector<IdentityDevice>& devices_;
    HttpServer& http_;
    DiscoveryResponder& discovery_;
    EventLog& log_;
    std::vector<State> states_;
    std::vector<std::unique_ptr<FtpDaemon>> ftp_; // null for a device without an FTP server
};

} // namespace devsim

#endif

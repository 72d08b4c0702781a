/*
 * Keeps one State per device and moves it through up, rebooting, down, coming back and up again,
 * or gone for good. OnHttpEvent starts a cycle. The serve loop then asks MsUntilDue how long it
 * may sleep and calls Step, which advances each device whose due time has passed, with Advance
 * choosing GoDown, ComeBack or EnterNextStage by phase. Every change of address goes through
 * MoveTo and LeaveAddress, which keep the interface address, HTTP listener, FTP server and
 * discovery reply in step and record the added address in onInterface so that it is removed only
 * once. Step also polls the FTP servers for uploads that should cut the connection and for a
 * finished legacy config.ini.
 */
#include "lab/devsim/device_lifecycle.h"

#include <arpa/inet.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "lab/devsim/interface_address.h"

namespace devsim {
namespace {

// A rebooting device still sends the reply of the request that rebooted it before its address goes away.
constexpr auto kAnswerGrace = std::chrono::milliseconds(300);
// Marks a stage with no address on the interface: MoveTo then only changes the discovery reply and
// brings up neither HTTP nor FTP.
constexpr char kNoAddress[] = "0.0.0.0";
// Flash compares this parameter's old value with the discovery name to decide whether the name
// follows the new version.
constexpr char kFirmwareVersionParam[] = "system_info_firmwareversion";
// How often an FTP server told to close mid-upload looks at the upload's size.
constexpr int64_t kUploadWatchMs = 10;
// How often a legacy device looks for a finished upload of its config.ini.
constexpr int64_t kConfigWatchMs = 100;
constexpr char kConfigFile[] = "config.ini";

// inet_pton returns 1 only for a full dotted quad, so "", "1.2.3" or a host name fail. On success
// it writes the four bytes in network order.
bool ParseAddress(const std::string& text, std::array<uint8_t, 4>* address) {
    return inet_pton(AF_INET, text.c_str(), address->data()) == 1;
}

// The true words of the devices' boolean spellings (1, YES, yes, Yes, TRUE, true, True).
bool IsTrueWord(const std::string& value) {
    // strcasecmp also accepts mixed case such as "yEs". Anything else, including "0" and "", is
    // false.
    return value == "1" || strcasecmp(value.c_str(), "yes") == 0 || strcasecmp(value.c_str(), "true") == 0;
}

} // namespace

// The members are references, so the devices, server, responder and log must outlive this object.
// states_ starts every device at kUp, and ftp_ has a slot per device that stays null unless FTP is
// enabled (its folder is ftpFolder/ID).
DeviceLifecycle::DeviceLifecycle(const std::vector<IdentityDevice>& devices, HttpServer* http,
                                 DiscoveryResponder* discovery, EventLog* log, const std::string& ftpFolder)
    : devices_(devices), http_(*http), discovery_(*discovery), log_(*log), states_(devices.size()),
      ftp_(devices.size()) {
    for (size_t i = 0; i < devices.size(); ++i) {
        if (devices[i].ftp.enabled)
            ftp_[i] = std::make_unique<FtpDaemon>(ftpFolder + "/" + devices[i].http.id, devices[i].ftp);
    }
}

// Stops at the first device that cannot move. Devices already moved keep their addresses until
// Finish removes them.
bool DeviceLifecycle::Start(std::string* error) {
    for (size_t i = 0; i < devices_.size(); ++i) {
        if (!MoveTo(i, devices_[i].http.address, error))
            return false;
    }
    return true;
}

// A failure is printed and the loop goes on, so one address that cannot be removed does not keep
// the others on the interface.
void DeviceLifecycle::Finish() {
    for (size_t i = 0; i < devices_.size(); ++i) {
        std::string error;
        if (!LeaveAddress(i, &error))
            std::fprintf(stderr, "setrova-devsim device: %s\n", error.c_str());
    }
}

void DeviceLifecycle::OnHttpEvent(size_t device, const std::string& kind) {
    State& state = states_[device];
    // Reads the credentials the HTTP device holds at the moment of the call and hands them to its
    // FTP server, if it has one.
    if (kind == "password" && ftp_[device]) {
        const HttpDeviceConfig& http = http_.device(device).config();
        std::string error;
        if (!ftp_[device]->ChangePassword(http.user, http.password, &error))
            std::fprintf(stderr, "setrova-devsim device: %s: %s\n", http.id.c_str(), error.c_str());
    }
    if (kind != "reboot" && kind != "restore")
        return;
    // A request still in flight when the device went down changes nothing more.
    if (state.phase == Phase::kRebooting || state.phase == Phase::kDown || state.phase == Phase::kGone)
        return;
    // A reboot while coming back starts over: the remaining stages are dropped, restore is set
    // anew, and GoDown runs after kAnswerGrace so that the triggering reply still goes out.
    state.phase = Phase::kRebooting;
    state.restore = kind == "restore";
    state.stages.clear();
    state.due = Clock::now() + kAnswerGrace;
}

// Returns -1 when nothing is pending. An FTP close watch forces 10 ms, and a legacy config watch
// gives 100 ms only if no 10 ms was chosen. A pending phase can shorten either. Example: a legacy
// FTP device plus a device due in 40 ms gives min(100, 40) = 40, and an overdue device gives 0.
int64_t DeviceLifecycle::MsUntilDue() const {
    int64_t earliest = -1;
    for (const std::unique_ptr<FtpDaemon>& ftp : ftp_) {
        if (ftp && ftp->Running() && ftp->behaviour().closeAfterBytes > 0)
            earliest = kUploadWatchMs;
    }
    // Skipped once the first loop has set 10 ms, since 100 could not be smaller.
    for (size_t i = 0; i < ftp_.size() && earliest < 0; ++i) {
        if (ftp_[i] && ftp_[i]->Running() && http_.device(i).IsLegacy())
            earliest = kConfigWatchMs;
    }
    const Clock::time_point now = Clock::now();
    for (const State& state : states_) {
        if (state.phase == Phase::kUp || state.phase == Phase::kGone)
            continue;
        // Rounds up so that a sleep of the returned time never wakes before `due`. A past due time
        // gives 0.
        const int64_t ms =
            std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(state.due - now).count());
        if (earliest < 0 || ms < earliest)
            earliest = ms;
    }
    return earliest;
}

// Returns false at the first device whose step fails, and later devices are left for a following
// Step.
bool DeviceLifecycle::Step() {
    // Upload checks run before the phases. A reset asked by a config.ini only sets due to now plus
    // 300 ms, so it cannot advance in this same call.
    CloseFtpMidUpload();
    WatchConfigUploads();
    const Clock::time_point now = Clock::now();
    for (size_t i = 0; i < states_.size(); ++i) {
        const Phase phase = states_[i].phase;
        if (phase == Phase::kUp || phase == Phase::kGone || states_[i].due > now)
            continue;
        std::string error;
        if (!Advance(i, &error)) {
            std::fprintf(stderr, "setrova-devsim device: %s: %s\n", devices_[i].http.id.c_str(), error.c_str());
            return false;
        }
    }
    return true;
}

bool DeviceLifecycle::Advance(size_t device, std::string* error) {
    switch (states_[device].phase) {
    case Phase::kRebooting:
        return GoDown(device, error);
    case Phase::kDown:
        return ComeBack(device, error);
    case Phase::kComingBack:
        return EnterNextStage(device, error);
    case Phase::kUp:
    case Phase::kGone:
        break;
    }
    return true;
}

// HTTP stops and discovery goes silent before the address leaves, so nothing answers from a device
// that is down. A restore writes the factory parameters before Flash, so an uploaded firmware
// version applies over them, and Boot's result is written as well.
bool DeviceLifecycle::GoDown(size_t device, std::string* error) {
    State& state = states_[device];
    http_.StopListening(device);
    discovery_.SetSilent(device, true);
    if (!LeaveAddress(device, error))
        return false;
    log_.Line("event device=%s kind=down", devices_[device].http.id.c_str());
    if (state.restore) {
        http_.device(device).RestoreFactory();
        if (!http_.WriteState(device)) {
            *error = "cannot write the parameter file";
            return false;
        }
    }
    if (!Flash(device, error))
        return false;
    // It starts again with what it is told to start with (a legacy device: its config.ini).
    if (!http_.device(device).Boot(error))
        return false;
    if (!http_.WriteState(device)) {
        *error = "cannot write the parameter file";
        return false;
    }
    const RebootBehaviour& reboot = devices_[device].reboot;
    // The due time of a kGone device is never read, because Step and MsUntilDue skip that phase.
    state.phase = reboot.neverBack ? Phase::kGone : Phase::kDown;
    state.due = Clock::now() + std::chrono::milliseconds(reboot.downMs);
    return true;
}

bool DeviceLifecycle::ComeBack(size_t device, std::string* error) {
    const RebootBehaviour& reboot = devices_[device].reboot;
    const std::string routable = RoutableAddress(device);
    std::array<uint8_t, 4> parsed{};
    if (!ParseAddress(routable, &parsed)) {
        // As a real device with a broken address setting: it never shows up again.
        std::fprintf(stderr, "setrova-devsim device: %s: network_ipaddress '%s' is no address: it stays down\n",
                     devices_[device].http.id.c_str(), routable.c_str());
        // Returns true so the loop goes on. The device stays silent with HTTP and FTP stopped from
        // GoDown.
        states_[device].phase = Phase::kGone;
        return true;
    }
    std::deque<Stage>& stages = states_[device].stages;
    if (reboot.zeroMs > 0)
        stages.push_back({kNoAddress, reboot.zeroMs});
    if (!reboot.linkLocal.empty())
        stages.push_back({reboot.linkLocal, reboot.linkLocalMs});
    // The 0 is never used as a duration, because EnterNextStage makes the last stage kUp.
    stages.push_back({routable, 0});
    return EnterNextStage(device, error);
}

// The DHCP address replaces network_ipaddress only when one is configured and network_resetip is a
// true word. It is stored in the parameters and written out, so later reboots keep it. A failed
// write only warns. A missing parameter returns "", which ComeBack treats as a broken address.
std::string DeviceLifecycle::RoutableAddress(size_t device) {
    ParamList& params = http_.device(device).params();
    const std::string& dhcpAddress = devices_[device].reboot.dhcpAddress;
    const std::string* resetIp = params.Find("network_resetip");
    if (!dhcpAddress.empty() && resetIp && IsTrueWord(*resetIp)) {
        params.Set("network_ipaddress", dhcpAddress);
        if (!http_.WriteState(device))
            std::fprintf(stderr, "setrova-devsim device: cannot write the parameter file of %s\n",
                         devices_[device].http.id.c_str());
    }
    const std::string* address = params.Find("network_ipaddress");
    return address ? *address : "";
}

// Without an FTP server or an uploaded version, nothing changes and the result is true.
bool DeviceLifecycle::Flash(size_t device, std::string* error) {
    std::string version;
    if (!ftp_[device] || !ftp_[device]->UploadedVersion(&version))
        return true;
    ParamList& params = http_.device(device).params();
    // A device whose name carries its firmware version shows the new one in its discovery replies too.
    const std::string* old = params.Find(kFirmwareVersionParam);
    // SetName runs only when the old version matches the current name, so a custom name stays
    // untouched.
    if (old && discovery_.Name(device) == *old && !discovery_.SetName(device, version, error))
        return false;
    if (!http_.device(device).SetFirmwareVersion(version, error))
        return false;
    if (!http_.WriteState(device)) {
        *error = "cannot write the parameter file";
        return false;
    }
    log_.Line("event device=%s kind=firmware version=%s", devices_[device].http.id.c_str(), version.c_str());
    return true;
}

// closeAfterBytes 0 turns the watch off. Example: with 4096 and 5000 bytes uploaded, the server is
// stopped and the event logged.
void DeviceLifecycle::CloseFtpMidUpload() {
    for (size_t i = 0; i < ftp_.size(); ++i) {
        FtpDaemon* ftp = ftp_[i].get();
        if (!ftp || !ftp->Running() || ftp->behaviour().closeAfterBytes == 0 ||
            ftp->UploadedBytes() < ftp->behaviour().closeAfterBytes)
            continue;
        ftp->Stop();
        log_.Line("event device=%s kind=ftp-closed", devices_[i].http.id.c_str());
    }
}

// A legacy device takes an uploaded config.ini as its settings (its root password at once), and resets when the
// file asks for it.
void DeviceLifecycle::WatchConfigUploads() {
    // TakeFinishedUpload is asked last, so only running legacy devices have their uploads taken.
    for (size_t i = 0; i < ftp_.size(); ++i) {
        if (!ftp_[i] || !ftp_[i]->Running() || !http_.device(i).IsLegacy() ||
            !ftp_[i]->TakeFinishedUpload(kConfigFile))
            continue;
        bool reset = false, passwordChanged = false;
        std::string error;
        // A config.ini that cannot be taken is reported, and the other devices are still checked.
        if (!http_.device(i).ConfigUploaded(&reset, &passwordChanged, &error)) {
            std::fprintf(stderr, "setrova-devsim device: %s: %s\n", devices_[i].http.id.c_str(),
                         error.c_str());
            continue;
        }
        log_.Line("event device=%s kind=config-upload", devices_[i].http.id.c_str());
        // The password goes first, so the FTP login changes at once. The reset then goes through
        // the same path as an HTTP reboot, grace included.
        if (passwordChanged) {
            log_.Line("event device=%s kind=password", devices_[i].http.id.c_str());
            OnHttpEvent(i, "password");
        }
        if (reset) {
            log_.Line("event device=%s kind=reboot", devices_[i].http.id.c_str());
            OnHttpEvent(i, "reboot");
        }
    }
}

// Needs a non-empty stages queue. ComeBack always pushes the routable stage, and kComingBack is
// set only when stages remain. The phase and due time are set before MoveTo, so they stand even
// when the move fails.
bool DeviceLifecycle::EnterNextStage(size_t device, std::string* error) {
    State& state = states_[device];
    const Stage stage = state.stages.front();
    state.stages.pop_front();
    state.phase = state.stages.empty() ? Phase::kUp : Phase::kComingBack;
    state.due = Clock::now() + std::chrono::milliseconds(stage.ms);
    return MoveTo(device, stage.address, error);
}

bool DeviceLifecycle::MoveTo(size_t device, const std::string& address, std::string* error) {
    http_.StopListening(device);
    if (!LeaveAddress(device, error))
        return false;
    std::array<uint8_t, 4> parsed{};
    if (!ParseAddress(address, &parsed)) {
        *error = "'" + address + "' is no address";
        return false;
    }
    if (address != kNoAddress) {
        if (!AddInterfaceAddress(address, error))
            return false;
        // Recorded before Listen, so a failing Listen or FTP start still lets LeaveAddress remove
        // the address.
        states_[device].onInterface = address;
        if (!http_.Listen(device, address, error))
            return false;
        const HttpDeviceConfig& http = http_.device(device).config();
        if (ftp_[device] &&
            !ftp_[device]->Start(address, http_.device(device).FtpPort(), http.user, http.password, error))
            return false;
    }
    // A legacy device may come back on another HTTP port (its config.ini's).
    if (!discovery_.SetHttpPort(device, http_.device(device).config().port, error) ||
        !discovery_.SetAddress(device, parsed, error))
        return false;
    // Unsilenced only after both re-encodings, so no reply carries the old port or address.
    discovery_.SetSilent(device, false);
    log_.Line("event device=%s kind=up address=%s", devices_[device].http.id.c_str(), address.c_str());
    return true;
}

// The FTP server stops even when no address is held. onInterface is cleared before removal, so a
// second call returns true and a failed removal is not tried again.
bool DeviceLifecycle::LeaveAddress(size_t device, std::string* error) {
    if (ftp_[device])
        ftp_[device]->Stop();
    std::string& onInterface = states_[device].onInterface;
    if (onInterface.empty())
        return true;
    const std::string address = onInterface;
    onInterface.clear();
    return RemoveInterfaceAddress(address, error);
}

} // namespace devsim

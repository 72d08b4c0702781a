// Apply: the pending batch goes to the device, which reboots; the keeper waits until it is back, logs in
// again on a new connection, reads the device afresh, and then sets what can only be set on the running
// device: the date and time, the root password and the mobile stream.
#include <ctime>
#include <string>

#include "base/os_result.h"
#include "keeper/keeper_trace.h"
#include "keeper/server_keeper.h"

namespace {

constexpr uint32_t kAdhocMode = 2;
// After a reboot the device may take a while to accept logins: the user is asked only after this many
// failed connections.
constexpr uint32_t kReconnectFailuresBeforeAsking = 5;

enum : uint32_t { kKeepDateTime = 0, kSyncWithPc = 1, kManualDateTime = 2, kAutomaticDateTime = 3 };

// The PC's local date ("%Y/%m/%d") and time ("%H:%M:%S") now.
void LocalDateTime(std::string* date, std::string* time) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d", &local);
    *date = text;
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    *time = text;
}

} // namespace

int32_t CServerKeeper::Apply() {
    int32_t result = ServerManager_UpdateRemoteConfigBlock(manager_);
    Trace(KeeperTrace_Step("ServerManager_UpdateRemoteConfigBlock", result));
    if (result)
        return result;

    if (switchToAdhoc_ && settings_.wireless && settings_.wirelessConfig.mode == kAdhocMode)
        services_.prompter->Show(PromptInformation(N_("Switch Network"), N_("You can switch to Ad-Hoc mode now.")));

    result = WaitForReboot();
    Trace(KeeperTrace_Step("Waiting Rebooting Server", result));
    if (result)
        return result;

    const ApplySnapshot snapshot = TakeSnapshot();
    result = ReloadServerMgr();
    Trace(KeeperTrace_Step("aux_ReloadServerMgr", result));
    if (result)
        return result;

    // A date and time that did not reach the device does not keep the password and the mobile stream from
    // being set; it is reported once they are.
    const int32_t timeResult = SetSystemTime(snapshot);
    if ((result = ChangePassword(snapshot)))
        return result;
    if ((result = ApplyMobileView(snapshot)))
        return result;
    return timeResult;
}

CServerKeeper::ApplySnapshot CServerKeeper::TakeSnapshot() const {
    ApplySnapshot snapshot;
    snapshot.dateTimeMode = settings_.dateTimeMode;
    snapshot.manualDate = manualDate_;
    snapshot.manualTime = manualTime_;
    snapshot.passwordPending = passwordPending_;
    snapshot.newPassword = newPassword_;
    snapshot.mobileView = mobileView_;
    return snapshot;
}

// A new manager, a login with the password the keeper knows, and the load.
int32_t CServerKeeper::ReloadServerMgr() {
    // The DDNS getter and setter work on the manager released here; the load makes new ones.
    ddnsGetter_.reset();
    ddnsSetter_.reset();
    ServerManager_Release(&manager_);
    int32_t result = ServerManager_Initial(controller_, &manager_);
    if (result)
        return result;
    failedConnections_ = 0;
    passwordPrompts_ = 0;
    if ((result = Connect(kReconnectFailuresBeforeAsking)))
        return result;
    return Load();
}

// The date and time the user chose: 0, or the library's code when they did not reach the device. Keeping
// the device's own date and time asks nothing of it, so a failure there is only traced.
int32_t CServerKeeper::SetSystemTime(const ApplySnapshot& snapshot) {
    std::string date, time;
    const char* step = nullptr;
    switch (snapshot.dateTimeMode) {
    case kKeepDateTime:
        date = time = "keep";
        step = "Set SystemTime keep";
        break;
    case kSyncWithPc:
        // Taken now, not when the mode was chosen: the reboot lies in between.
        LocalDateTime(&date, &time);
        step = "Set SystemTime sync with pc";
        break;
    case kManualDateTime:
        date = snapshot.manualDate;
        time = snapshot.manualTime;
        step = "Set SystemTime manual";
        break;
    case kAutomaticDateTime:
        date = time = "auto";
        step = "Set SystemTime auto";
        break;
    default:
        return SERVER_OK;
    }
    const int32_t result = ServerManager_SetSystemDateTimeBlock(manager_, date.c_str(), time.c_str());
    Trace(KeeperTrace_Step(step, result));
    return snapshot.dateTimeMode == kKeepDateTime ? SERVER_OK : result;
}

int32_t CServerKeeper::ChangePassword(const ApplySnapshot& snapshot) {
    if (!snapshot.passwordPending)
        return SERVER_OK;
    const int32_t result = ServerManager_SetSystemPasswdBlock(manager_, snapshot.newPassword.c_str());
    Trace(KeeperTrace_Step("ServerManager_SetSystemPasswdBlock", result));
    if (result == SERVER_OK) {
        passwordPending_ = false;
        password_ = snapshot.newPassword;
    }
    return result;
}

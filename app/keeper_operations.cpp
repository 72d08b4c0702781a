#include "app/keeper_operations.h"

#include "app/application.h"
#include "app/restore_session.h"
#include "keeper/server_keeper.h"
#include "prompt/user_prompt.h"

namespace {

// Stays up over the main dialog while the operation's own dialog is built and shown.
const char* const kLoadingText = N_("Loading information from the device, please wait for a few seconds");

} // namespace

std::unique_ptr<CServerKeeper> CKeeperOperations::ConnectTo(const DeviceRecord& device) const {
    std::unique_ptr<CServerKeeper> keeper;
    CServerKeeper::Create(ServerKeeper_DescribeDevice(device, app_.Controller()), app_.KeeperServices(),
                          &keeper);
    return keeper;
}

void CKeeperOperations::TellNotAvailable(const char* operationName) const {
    app_.Prompter().Show(PromptInformation(operationName, N_("This function is not available in this version.")));
}

bool CKeeperOperations::Setup(wxWindow*, const DeviceRecord& device, bool smartSetup) {
    std::unique_ptr<CServerKeeper> keeper = ConnectTo(device);
    if (!keeper)
        return false;
    const std::unique_ptr<IBusyNotice> loading = app_.Prompter().ShowBusy(kLoadingText);
    TellNotAvailable(smartSetup ? N_("Smart Setup") : N_("Manual Setup"));
    return true;
}

bool CKeeperOperations::ShowAccessInformation(wxWindow*, const DeviceRecord& device) {
    std::unique_ptr<CServerKeeper> keeper = ConnectTo(device);
    if (!keeper)
        return false;
    const std::unique_ptr<IBusyNotice> loading = app_.Prompter().ShowBusy(kLoadingText);
    TellNotAvailable(N_("Access Information"));
    return false;
}

bool CKeeperOperations::Upgrade(wxWindow*, const std::vector<DeviceRecord>& devices) {
    if (devices.empty() || !ConnectTo(devices.front()))
        return false;
    TellNotAvailable(N_("Upgrade Firmware"));
    return true;
}

void CKeeperOperations::RestoreDefaults(wxWindow* parent, const DeviceRecord& device,
                                        std::function<void()> whenFinished) {
    std::unique_ptr<CServerKeeper> keeper = ConnectTo(device);
    if (keeper)
        CRestoreSession::Start(parent, app_.Prompter(), std::move(keeper), std::move(whenFinished));
}

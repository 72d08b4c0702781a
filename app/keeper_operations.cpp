#include "app/keeper_operations.h"

#include "app/access_info_dialog.h"
#include "app/application.h"
#include "app/restore_session.h"
#include "app/setup_workers.h"
#include "app/title_banner.h"
#include "app/upgrade_dialog.h"
#include "keeper/server_keeper.h"
#include "prompt/user_prompt.h"
#include "upgrade/upgrade_batch.h"
#include "wizard/setup_dialog.h"

namespace {

// The account every device of an upgrade is logged in with.
const char* const kUpgradeUserName = "root";

// Stays up over the main dialog while the operation's own dialog is built and shown.
const char* const kLoadingText = N_("Loading information from the device, please wait for a few seconds");

// The banner fonts are the program's; an application object without them gets the toolkit's own.
TitleBanner BannerFonts(const CKX2AppBase& app) {
    if (const auto* program = dynamic_cast<const CKX2App*>(&app))
        return {wxBitmap(), program->TitleFont(), program->TextFont()};
    return {wxBitmap(), *wxNORMAL_FONT, *wxNORMAL_FONT};
}

// Shows the access information of a connected device modally; the busy notice stays while the dialog asks
// the device and the check-IP services what its links need.
void OpenAccessInformation(CKX2AppBase& app, wxWindow* parent, CServerKeeper& keeper) {
    AccessDialogEnvironment environment;
    environment.prompter = &app.Prompter();
    environment.network.networkCase = app.NetworkType();
    environment.network.internetReachable = app.Connected();
    environment.network.routerForwardsPorts = app.UpnpPortForwarding();
    environment.banner = BannerFonts(app);
    std::unique_ptr<CKX2DlgAccessInfo> dialog;
    {
        const std::unique_ptr<IBusyNotice> loading = app.Prompter().ShowBusy(kLoadingText);
        dialog = std::make_unique<CKX2DlgAccessInfo>(parent, keeper, environment);
        if (dialog->Initialise() != 0)
            return;
    }
    dialog->ShowModal();
}

// What the wizard takes from the application: its prompter, the PC's network and the network keeper's
// free-address suggestion, the banner fonts, and the access information it opens after a successful apply.
SetupWizardEnvironment WizardEnvironment(CKX2AppBase& app, ISetupWorkers& workers) {
    SetupWizardEnvironment environment;
    environment.prompter = &app.Prompter();
    environment.network = app.NetworkInfo();
    environment.routerForwardsPorts = app.UpnpPortForwarding();
    environment.workers = &workers;
    environment.findFreeAddress = [&app](const std::string& deviceAddress, std::string* freeAddress) {
        CNetworkKeeper* networkKeeper = app.NetworkKeeper();
        if (networkKeeper == nullptr)
            return false;
        uint32_t found = 0;
        char text[16] = {};
        networkKeeper->SuggestFreeAddress(app.NetworkInfo(), deviceAddress.c_str(), &found, text, sizeof(text));
        if (found == 0)
            return false;
        *freeAddress = text;
        return true;
    };
    const TitleBanner fonts = BannerFonts(app);
    environment.titleFont = fonts.titleFont;
    environment.textFont = fonts.textFont;
    environment.showAccessInformation = [&app](wxWindow* parent, CServerKeeper& keeper) {
        OpenAccessInformation(app, parent, keeper);
    };
    return environment;
}

// What the upgrade dialog takes from the application: its prompter, the banner fonts, the file choice, and
// each device connected through a server keeper of its own, logged in as "root", and upgraded on a socket
// service of its own run (the devices' uploads move on threads of their own), with the failures logged in
// the state folder.
UpgradeDialogEnvironment UpgradeEnvironment(CKX2AppBase& app) {
    UpgradeDialogEnvironment environment;
    environment.prompter = &app.Prompter();
    environment.banner = BannerFonts(app);
    environment.chooseFirmwareFile = app.FirmwareFileChooser();
    environment.connect = upgrade::UpgradeBatch_KeeperConnect(app.Controller(), app.KeeperServices(),
                                                              kUpgradeUserName, upgrade::DeviceUpgradeOptions());
    return environment;
}

} // namespace

std::unique_ptr<CServerKeeper> CKeeperOperations::ConnectTo(const DeviceRecord& device) const {
    std::unique_ptr<CServerKeeper> keeper;
    CServerKeeper::Create(ServerKeeper_DescribeDevice(device, app_.Controller()), app_.KeeperServices(),
                          &keeper);
    return keeper;
}

bool CKeeperOperations::Setup(wxWindow* parent, const DeviceRecord& device, bool smartSetup) {
    std::unique_ptr<CServerKeeper> keeper = ConnectTo(device);
    if (!keeper)
        return false;
    CSetupWorkers workers(app_.Prompter());
    std::unique_ptr<CKX2DlgSetup> wizard;
    {
        // Only while the wizard is built: the notice must not sit over it once it is shown.
        const std::unique_ptr<IBusyNotice> loading = app_.Prompter().ShowBusy(kLoadingText);
        wizard = std::make_unique<CKX2DlgSetup>(parent, *keeper, smartSetup, WizardEnvironment(app_, workers));
        wizard->SetNetworkCase(app_.NetworkType());
        if (wizard->Initialise() != 0)
            return true;
    }
    wizard->ShowModal();
    wizard.reset();
    keeper.reset();
    return true;
}

bool CKeeperOperations::ShowAccessInformation(wxWindow* parent, const DeviceRecord& device) {
    std::unique_ptr<CServerKeeper> keeper = ConnectTo(device);
    if (keeper)
        OpenAccessInformation(app_, parent, *keeper);
    return false;
}

bool CKeeperOperations::Upgrade(wxWindow* parent, const std::vector<DeviceRecord>& devices) {
    if (devices.empty())
        return false;
    bool derivativeBrand = false;
    {
        // Only for the first device's brand: the run connects every device again, and with this connection
        // released all of the controller's 16 managers are free for a run of 16 devices.
        const std::unique_ptr<CServerKeeper> keeper = ConnectTo(devices.front());
        if (!keeper)
            return false;
        derivativeBrand = keeper->DerivativeBrand();
    }
    CKX2DlgUpgrade dialog(parent, UpgradeEnvironment(app_), derivativeBrand);
    dialog.SetDevices(devices);
    if (dialog.Initialise() == 0)
        dialog.ShowModal();
    return true;
}

void CKeeperOperations::RestoreDefaults(wxWindow* parent, const DeviceRecord& device,
                                        std::function<void()> whenFinished) {
    std::unique_ptr<CServerKeeper> keeper = ConnectTo(device);
    if (keeper)
        CRestoreSession::Start(parent, app_.Prompter(), std::move(keeper), std::move(whenFinished));
}

#include "tests/gui/refresh/main_dialog_in_lab.h"

#include <sys/stat.h>
#include <wx/button.h>
#include <wx/toplevel.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>

#include "app/app_options.h"
#include "brand/brand.h"
#include "tests/gui/startup/device_rows.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/support/lab_current.h"

namespace {

// Lets the toolkit map, lay out and tear down windows between the steps of a test.
constexpr int kSettleMs = 200;

CScriptedPrompter& LabPrompter() {
    static CScriptedPrompter prompter;
    return prompter;
}

// The program's state store, runtime directory and single-instance lock go to the lab's scratch folder,
// so nothing else on this machine shares them. Outside a lab they stay the defaults and SetUp fails with
// the reason.
std::string LabScratchDirectory(const char* name) {
    lab::LabEnvironment lab;
    std::string error;
    if (!lab::LabEnvironment::FromEnvironment(&lab, &error))
        return "";
    const std::string path = lab.dir + "/" + name;
    mkdir(path.c_str(), 0700);
    return path;
}

// The application's own initialisation, once per program as at start-up; its result.
int32_t InitialiseOnce() {
    static const int32_t result = [] {
        const int32_t initialised = static_cast<CKX2App*>(wxTheApp)->OnInitProgram();
        if (initialised == 0)
            static_cast<CKX2App*>(wxTheApp)->DeviceTable().AddBrandTag(brand::kBrandTag);
        return initialised;
    }();
    return result;
}

} // namespace

wxApp* NewLabApp(AppOptions options) {
    const std::string stateHome = LabScratchDirectory("gui-main-dialog-state");
    if (!stateHome.empty()) {
        setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", LabScratchDirectory("gui-main-dialog-runtime").c_str(), 1);
    }
    options.prompter = &LabPrompter();
    options.instanceLockDirectory = LabScratchDirectory("gui-main-dialog-lock");
    return new CKX2App(options);
}

ServerKeeperWaits LabServerKeeperWaits() {
    ServerKeeperWaits waits;
    waits.requestTimeoutMs = 5000;
    waits.probeAttempts = 3;
    waits.probePauseMs = 200;
    waits.addressReloadPauseMs = 200;
    waits.aliveEchoMs = 2000;
    waits.downEchoMs = 10000;
    waits.adhocPauseMs = 1000;
    // Searches every second for 20 seconds: longer than a lab reboot, short for a device that never returns.
    waits.searchSteps = 40;
    waits.searchStepMs = 500;
    waits.searchEverySteps = 2;
    waits.linkLocalGraceMs = 1000;
    waits.statusPauseMs = 200;
    waits.pppoePollPauseMs = 200;
    return waits;
}

CKX2App& MainDialogInLab::App() {
    return *static_cast<CKX2App*>(wxTheApp);
}

CScriptedPrompter& MainDialogInLab::Prompter() {
    return LabPrompter();
}

void MainDialogInLab::SetUp() {
    lab::Current(); // outside a lab the test fails here, with the reason
    ASSERT_EQ(InitialiseOnce(), 0) << testing::PrintToString(Prompter().Lines());
    ASSERT_NE(App().NetworkKeeper(), nullptr);
    messagesBefore_ = Prompter().Lines().size();
    // Each test has a new dialog with an empty list, as the program has at its start: a device an earlier
    // test's search put in the table would otherwise come back as an update of a row this list lacks.
    App().DeviceTable().Clear();
    // As the main flow does, without its modal loop: the tests run the events themselves.
    dialog_ = new CKX2DlgMain(App());
    App().SetEventTarget(dialog_);
    dialog_->ShowAdvancedOptions(false);
    dialog_->EnableButtons(kButtonSearch);
    dialog_->Show();
    PumpEventsFor(kSettleMs);
}

void MainDialogInLab::TearDown() {
    if (App().ShowEveryDevice())
        App().ToggleShowEveryDevice();
    if (CSearchController* search = App().SearchController())
        search->StopSearch();
    App().SetEventTarget(nullptr);
    const std::vector<std::string> lines = Prompter().Lines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(messagesBefore_), lines.end()),
              std::vector<std::string>{})
        << "messages shown during the test";
    if (dialog_)
        dialog_->Destroy();
    dialog_ = nullptr;
    PumpEventsFor(kSettleMs);
}

std::vector<std::string> MainDialogInLab::TakeMessages() {
    const std::vector<std::string> lines = Prompter().Lines();
    const std::vector<std::string> taken(lines.begin() + static_cast<long>(messagesBefore_), lines.end());
    messagesBefore_ = lines.size();
    return taken;
}

void MainDialogInLab::Click(const char* buttonName) {
    ASSERT_TRUE(ClickButton(*dialog_, buttonName)) << buttonName;
}

void MainDialogInLab::PressKey(int keyCode, int modifiers) {
    ::PressKey(*dialog_, dialog_, keyCode, modifiers);
}

std::vector<std::string> MainDialogInLab::Rows() const {
    return DeviceListRows(*dialog_);
}

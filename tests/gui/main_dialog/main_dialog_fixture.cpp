/*
 * Builds the program's own application object for the whole test binary and gives each test a
 * fresh main dialog around it. A function-local static TestWorld holds a temporary folder, a
 * prompter that forwards to the current test's scripted prompter, and recording device operations.
 * The registration lambda points the XDG folders at that temporary folder and hands the prompter
 * and operations to the CKX2App it creates. SetUp initialises the program once per process, then
 * resets the shared state, starts a search and creates the dialog as the app's event target.
 * TearDown undoes this in reverse order. The helpers drive the list and buttons by processing wx
 * events directly, then read back cell texts and enabled-button bits.
 */
#include "tests/gui/main_dialog/main_dialog_fixture.h"

#include <stdlib.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/xrc/xmlres.h>

#include <cstring>

#include "app/app_options.h"
#include "brand/brand.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/gui/support/gui_test_app.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

// Bound for Feed's wait; once it passes, Feed fails its assertion with the row count it saw.
constexpr int kFeedTimeoutMs = 5000;

// The application keeps one prompter for its life; each test gets a fresh scripted one behind it.
class CForwardingPrompter : public IUserPrompter {
  public:
    PromptAnswer Show(const PromptMessage& message) override { return target->Show(message); }
    std::unique_ptr<IBusyNotice> ShowBusy(const std::string& text) override { return target->ShowBusy(text); }
    PromptAnswer AskPassword(const std::string& caption, const std::string& userName,
                             std::string* password) override {
        return target->AskPassword(caption, userName, password);
    }
    void ShowAuthenticationError() override { target->ShowAuthenticationError(); }

    // SetUp points this at the test's scripted prompter and TearDown resets it to nullptr; each of
    // the four calls above goes through it.
    IUserPrompter* target = nullptr;
};

// What the application object is built with, and a folder for its instance lock and state records.
struct TestWorld {
    // Its path serves as XDG_STATE_HOME, as XDG_RUNTIME_DIR and as the instance lock directory,
    // and the static world keeps it until the process ends.
    ScopedTempDir folder{"setrova-main-dialog"};
    CForwardingPrompter prompter;
    CRecordingOperations operations;
};

// A function-local static, built on first use, so the registration lambda and every test share the
// one prompter and the one operations object the app was given.
TestWorld& World() {
    static TestWorld world;
    return world;
}

const GuiTestAppRegistration kApplication([] {
    TestWorld& world = World();
    // The firewall stand-in and the alias records write here instead of the user's folders.
    setenv("XDG_STATE_HOME", world.folder.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", world.folder.path().c_str(), 1);
    AppOptions options;
    options.prompter = &world.prompter;
    // The app keeps pointers to World members, and these live as long as the static world.
    options.operations = &world.operations;
    options.instanceLockDirectory = world.folder.path();
    return new CKX2App(options);
});

// Gives list texts as UTF-8 std::string so they compare directly with the tests' literals.
std::string Text(const wxString& text) {
    return std::string(text.utf8_str());
}

// strncpy leaves the copy unterminated when the text fills the field, so the last byte is always
// set to NUL. For example, 20 characters into a 16-byte field keep 15 characters plus the NUL.
// size must be at least 1.
void CopyText(const std::string& text, char* out, size_t size) {
    std::strncpy(out, text.c_str(), size - 1); // the cut keeps the field's terminating NUL
    out[size - 1] = '\0';
}

} // namespace

// Records the call at the moment the dialog enters the operation, so searchRunning shows whether
// the dialog stopped the search first. The return value is askForRefresh, and it becomes every
// operation's result.
bool CRecordingOperations::Record(const char* operation, const std::vector<DeviceRecord>& devices) {
    CSearchController* search = static_cast<CKX2App*>(wxTheApp)->SearchController();
    // IsSearching gives a number, so it is compared with 0; a missing search controller counts as
    // not searching.
    OperationCall call{operation, {}, search && search->IsSearching() != 0};
    for (const DeviceRecord& device : devices)
        call.ipTexts.push_back(device.ipText);
    calls.push_back(call);
    return askForRefresh;
}

bool CRecordingOperations::Setup(wxWindow*, const DeviceRecord& device, bool smartSetup) {
    return Record(smartSetup ? "smart setup" : "setup", {device});
}

bool CRecordingOperations::ShowAccessInformation(wxWindow*, const DeviceRecord& device) {
    return Record("access information", {device});
}

bool CRecordingOperations::Upgrade(wxWindow*, const std::vector<DeviceRecord>& devices) {
    return Record("upgrade", devices);
}

// whenFinished runs synchronously inside this call, and only when askForRefresh is set, so a
// finished restore's refresh happens before Click returns.
void CRecordingOperations::RestoreDefaults(wxWindow*, const DeviceRecord& device,
                                           std::function<void()> whenFinished) {
    if (Record("restore", {device}))
        whenFinished();
}

// Starts from a zero-filled record, so every field not set below stays 0 and every text stays
// NUL-terminated. For example, index 3 gives the MAC shown as 00-1A-2B-3C-00-03, and the name is
// stored as the brand tag plus name.
DeviceRecord MakeDevice(uint8_t index, const std::string& ipText, const std::string& modelName,
                        const std::string& name, uint32_t capability, uint16_t httpPort) {
    DeviceRecord device = {};
    CopyText(std::string(brand::kBrandTag) + name, device.deviceName, sizeof device.deviceName);
    const uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x00, index};
    std::memcpy(device.mac, mac, sizeof mac);
    CopyText(ipText, device.ipText, sizeof device.ipText);
    CopyText(modelName, device.modelName, sizeof device.modelName);
    device.httpPort = httpPort;
    device.capability = capability;
    return device;
}

// wxTheApp is the object the kApplication factory built.
CKX2App& MainDialogTest::App() {
    return *static_cast<CKX2App*>(wxTheApp);
}

CRecordingOperations& MainDialogTest::Operations() {
    return World().operations;
}

void MainDialogTest::SetUp() {
    // Runs once per process and is cached. A nonzero OnInitProgram counts as failure, and every
    // test then stops at the assertion below. The brand tag is added so that the table keeps
    // devices named as MakeDevice names them.
    static const bool initialised = [] {
        if (App().OnInitProgram() != 0)
            return false;
        App().DeviceTable().AddBrandTag(brand::kBrandTag);
        return true;
    }();
    ASSERT_TRUE(initialised) << "the application did not initialise";

    // Each test gets an empty scripted prompter, so the Lines and queued answers of one test never
    // reach the next.
    prompter_ = std::make_unique<CScriptedPrompter>();
    World().prompter.target = prompter_.get();
    // Clears what a previous test may have left behind: recorded calls, refresh answers, the
    // network type, the show-every-device switch and the table's devices.
    Operations().calls.clear();
    Operations().askForRefresh = false;
    App().SetNetworkType(0);
    App().DeviceTable().SetShowEveryDevice(false);
    App().DeviceTable().Clear();
    ASSERT_NE(App().SearchController(), nullptr) << "the network keeper was not created";
    // As at program start: a search runs and its replies reach the dialog.
    App().SearchController()->CreateSearch(&App());
    App().SearchController()->StartSearch();

    dialog_ = new CKX2DlgMain(App());
    // Routes the app's posted events, such as PostDeviceFound replies, to this test's dialog.
    App().SetEventTarget(dialog_);
    dialog_->Show();
}

void MainDialogTest::TearDown() {
    // The event target is cleared and the search stopped before the dialog goes, in reverse of
    // SetUp.
    App().SetEventTarget(nullptr);
    if (App().SearchController())
        App().SearchController()->StopSearch();
    if (dialog_) {
        // Destroy in wxWidgets defers the deletion to idle time; pumping events for 50 ms lets it
        // happen before the next test builds its dialog.
        dialog_->Destroy();
        PumpEventsFor(50);
    }
    World().prompter.target = nullptr;
}

// rows is the list's expected total, not the number fed. Feeding one new device onto three rows
// waits for 4, and a device whose MAC is already listed leaves the count as it was. A failed
// ASSERT here returns only from this helper.
void MainDialogTest::Feed(const std::vector<DeviceRecord>& devices, int rows) {
    for (const DeviceRecord& device : devices)
        App().PostDeviceFound(std::make_unique<DeviceRecord>(device));
    ASSERT_TRUE(PumpEventsUntil([&] { return List()->GetItemCount() == rows; }, kFeedTimeoutMs))
        << "the list shows " << List()->GetItemCount() << " rows, not " << rows;
}

void MainDialogTest::SetSelected(long row, bool selected) {
    // The mask limits the change to the selected bit, and a state of 0 clears it.
    List()->SetItemState(row, selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
}

// Every row is deselected first, so rows selected earlier do not carry over into the new
// selection.
void MainDialogTest::Select(const std::vector<long>& rows) {
    for (long row = 0; row < List()->GetItemCount(); ++row)
        SetSelected(row, false);
    for (long row : rows)
        SetSelected(row, true);
}

void MainDialogTest::Click(const char* buttonName) {
    ASSERT_TRUE(ClickButton(*dialog_, buttonName)) << buttonName;
}

// Processes the header-click event synchronously on the list's handler, so the rows are already
// re-sorted when this returns.
void MainDialogTest::ClickColumn(int column) {
    wxListEvent event(wxEVT_LIST_COL_CLICK, List()->GetId());
    event.SetEventObject(List());
    event.SetColumn(column);
    List()->GetEventHandler()->ProcessEvent(event);
}

// Sends the activation that a double click or Enter would, straight to the list's handler.
void MainDialogTest::ActivateRow(long row) {
    wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, List()->GetId());
    event.SetEventObject(List());
    event.SetIndex(row);
    List()->GetEventHandler()->ProcessEvent(event);
}

bool MainDialogTest::PressKey(int keyCode, int modifiers, wxWindow* source) {
    return ::PressKey(*dialog_, source, keyCode, modifiers);
}

// XRCCTRL finds the control by its XRC name and gives null when the name is missing or the type
// differs.
wxListCtrl* MainDialogTest::List() const {
    return XRCCTRL(*dialog_, "m_listCtrlDevice", wxListCtrl);
}

wxButton* MainDialogTest::Button(const char* name) const {
    return XRCCTRL(*dialog_, name, wxButton);
}

// Maps each button name to its kButton* bit. For example, only Search and Upgrade being enabled
// gives kButtonSearch | kButtonUpgrade.
uint32_t MainDialogTest::EnabledButtons() const {
    const struct {
        const char* name;
        uint32_t bit;
    } buttons[] = {
        {"m_btnSmartSetup", kButtonSmartSetup}, {"m_btnSetup", kButtonSetup},
        {"m_btnSearch", kButtonSearch},         {"m_btnAccessInfo", kButtonAccessInfo},
        {"m_btnUpgrade", kButtonUpgrade},       {"m_btnRestore", kButtonRestore},
    };
    uint32_t enabled = 0;
    for (const auto& button : buttons) {
        // IsThisEnabled reads the button's own flag, so a disabled parent does not hide the state
        // the dialog set.
        if (Button(button.name)->IsThisEnabled())
            enabled |= button.bit;
    }
    return enabled;
}

std::string MainDialogTest::Cell(long row, int column) const {
    return Text(List()->GetItemText(row, column));
}

// Reads the rows in display order, so after a sort the vector follows what the user sees.
std::vector<std::string> MainDialogTest::Column(int column) const {
    std::vector<std::string> texts;
    for (long row = 0; row < List()->GetItemCount(); ++row)
        texts.push_back(Cell(row, column));
    return texts;
}

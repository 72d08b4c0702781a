#include "app/main_dialog.h"

#include <arpa/inet.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/weakref.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <vector>

#include "app/about_dialog.h"
#include "app/app_events.h"
#include "app/application.h"
#include "app/device_list_helper.h"
#include "app/device_operations.h"
#include "app/termination_signals.h"
#include "app/title_banner.h"
#include "app/worker_thread.h"
#include "platform/browser.h"
#include "prompt/user_prompt.h"
#include "resources/embedded_resources.h"

namespace {

// The search wait: rows keep arriving while it runs, and the search goes on after it.
constexpr uint32_t kSearchWaitMs = 5000;
constexpr uint32_t kSearchGaugeStep = 4;
constexpr uint32_t kSearchGaugeIntervalMs = 200;
constexpr int kTerminationPollMs = 250;
// Bit 0 of a device's feature flags: the device can be set up by the smart setup.
constexpr uint32_t kFeatureSmartSetup = 0x1;

const char* const kUpgradeCaption = N_("Upgrade Firmware");
const char* const kRestoreCaption = N_("Restore to default Setting");
const char* const kWebPageCaption = N_("Device Web Page");

// Receives the end of one search wait for the main dialog. The wait's thread holds its target until it has
// slept, which can outlast the dialog when the program is asked to end during a wait; the relay outlives
// both and passes the event on, with the wait's number as its integer, only while the dialog exists, then
// goes itself.
class CSearchWaitRelay : public wxEvtHandler {
  public:
    CSearchWaitRelay(wxEvtHandler* dialog, int waitNumber) : dialog_(dialog), waitNumber_(waitNumber) {
        Bind(SETROVA_EVT_SEARCH_WAIT_FINISHED, &CSearchWaitRelay::OnFinished, this);
    }

  private:
    void OnFinished(wxThreadEvent& event) {
        event.SetInt(waitNumber_);
        if (dialog_)
            dialog_->ProcessEvent(event);
        // Not deleted inside its own handler: the toolkit deletes it when the event is over.
        wxTheApp->ScheduleForDestruction(this);
    }

    wxWeakRef<wxEvtHandler> dialog_;
    int waitNumber_;
};

} // namespace

CKX2DlgMain::CKX2DlgMain(CKX2App& app, wxWindow* parent) : app_(app) {
    wxXmlResource::Get()->LoadDialog(this, parent, "dlgMain");
    SetIcon(EmbeddedResources_ProgramIcon());
    arrowUp_ = EmbeddedResources_Bitmap("arrowup");
    arrowDown_ = EmbeddedResources_Bitmap("arrowdown");
    banner_ = EmbeddedResources_Bitmap("banner1");
    FetchControls();
    listHelper_ = std::make_unique<CDeviceListHelper>(list_, app_.DeviceTable());
    BindHandlers();
    // As after a refresh: nothing is selected yet.
    EnableButtons(kButtonSearch);
    terminationPoll_.Start(kTerminationPollMs);
}

CKX2DlgMain::~CKX2DlgMain() {
    terminationPoll_.Stop();
    searchProgress_.Close();
}

void CKX2DlgMain::FetchControls() {
    list_ = XRCCTRL(*this, "m_listCtrlDevice", wxListCtrl);
    smartSetupButton_ = XRCCTRL(*this, "m_btnSmartSetup", wxButton);
    setupButton_ = XRCCTRL(*this, "m_btnSetup", wxButton);
    searchButton_ = XRCCTRL(*this, "m_btnSearch", wxButton);
    accessInfoButton_ = XRCCTRL(*this, "m_btnAccessInfo", wxButton);
    upgradeButton_ = XRCCTRL(*this, "m_btnUpgrade", wxButton);
    restoreButton_ = XRCCTRL(*this, "m_btnRestore", wxButton);
    moreOptionsButton_ = XRCCTRL(*this, "m_btnMoreOptions", wxButton);
    aboutButton_ = XRCCTRL(*this, "m_btnAbout", wxButton);
    advancedPanel_ = XRCCTRL(*this, "m_panelAdvanceOption", wxWindow);
    buttonColumn_ = XRCCTRL(*this, "m_pnlLeftBtn", wxWindow);
    titlePanel_ = XRCCTRL(*this, "m_bmpTitle", wxWindow);
    networkTypeChoice_ = XRCCTRL(*this, "m_choiceNetworkType", wxChoice);
}

void CKX2DlgMain::BindHandlers() {
    searchButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RefreshDevices(); });
    setupButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Setup(false); });
    smartSetupButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Setup(true); });
    accessInfoButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowAccessInformation(); });
    upgradeButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Upgrade(); });
    restoreButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RestoreDefaults(); });
    aboutButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowAbout(); });
    moreOptionsButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowAdvancedOptions(!advancedShown_); });
    networkTypeChoice_->Bind(wxEVT_CHOICE, &CKX2DlgMain::OnNetworkTypeChosen, this);

    list_->Bind(wxEVT_LIST_ITEM_SELECTED, &CKX2DlgMain::OnSelectionChanged, this);
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, &CKX2DlgMain::OnSelectionChanged, this);
    list_->Bind(wxEVT_LIST_COL_CLICK, &CKX2DlgMain::OnColumnClick, this);
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CKX2DlgMain::OnItemActivated, this);

    Bind(SETROVA_EVT_DEVICE_ADDED, &CKX2DlgMain::OnDeviceAdded, this);
    Bind(SETROVA_EVT_DEVICE_UPDATED, &CKX2DlgMain::OnDeviceUpdated, this);
    Bind(SETROVA_EVT_SEARCH_WAIT_FINISHED, &CKX2DlgMain::OnSearchWaitFinished, this);
    Bind(wxEVT_CHAR_HOOK, &CKX2DlgMain::OnCharHook, this);
    titlePanel_->Bind(wxEVT_PAINT, &CKX2DlgMain::OnPaintTitle, this);
    terminationPoll_.Bind(wxEVT_TIMER, &CKX2DlgMain::OnTerminationPoll, this);
}

void CKX2DlgMain::EnableButtons(uint32_t buttons) {
    smartSetupButton_->Enable((buttons & kButtonSmartSetup) != 0);
    setupButton_->Enable((buttons & kButtonSetup) != 0);
    searchButton_->Enable((buttons & kButtonSearch) != 0);
    accessInfoButton_->Enable((buttons & kButtonAccessInfo) != 0);
    upgradeButton_->Enable((buttons & kButtonUpgrade) != 0);
    restoreButton_->Enable((buttons & kButtonRestore) != 0);
}

void CKX2DlgMain::ShowAdvancedOptions(bool show) {
    advancedShown_ = show;
    advancedPanel_->Show(show);
    moreOptionsButton_->SetBitmap(show ? arrowUp_ : arrowDown_);
    buttonColumn_->Layout();
}

void CKX2DlgMain::StopSearch() {
    if (CSearchController* search = app_.SearchController())
        search->StopSearch();
}

void CKX2DlgMain::RefreshDevices() {
    EnableButtons(kButtonSearch);
    CSearchController* search = app_.SearchController();
    if (!search)
        return;
    if (search->IsSearching())
        search->StopSearch();
    // A failure leaves the list empty; the user can refresh again.
    search->CreateSearch(&app_);
    // Replies the old search queued are merged now, so that the clear below takes them away too.
    wxTheApp->ProcessPendingEvents();
    app_.DeviceTable().Clear();
    listHelper_->Reset();
    search->StartSearch();
    if (!app_.ShowEveryDevice())
        ShowSearchWait();
}

void CKX2DlgMain::ShowSearchWait() {
    auto* relay = new CSearchWaitRelay(this, ++searchWaitNumber_);
    if (!CWorkerThread::StartWorkerOrTell(new CThread_WaitForSearchingCamera(relay, kSearchWaitMs),
                                          app_.Prompter())) {
        delete relay; // the search itself runs on; only its wait window is missing
        return;
    }
    searchProgress_.Show(_("Search Devices"),
                         _("The wizard is searching your devices, please wait a moment."), kSearchGaugeStep,
                         kSearchGaugeIntervalMs, wxEVT_NULL, kProgressStyleStandard);
}

void CKX2DlgMain::OnSearchWaitFinished(wxThreadEvent& event) {
    if (event.GetInt() == searchWaitNumber_)
        searchProgress_.Close();
}

void CKX2DlgMain::OnDeviceAdded(wxThreadEvent& event) {
    listHelper_->AddRow(static_cast<size_t>(event.GetInt()));
}

void CKX2DlgMain::OnDeviceUpdated(wxThreadEvent& event) {
    listHelper_->UpdateRow(static_cast<size_t>(event.GetInt()));
}

uint32_t CKX2DlgMain::ButtonsForSelection() const {
    const size_t selected = listHelper_->SelectedCount();
    if (selected == 0)
        return kButtonSearch;
    if (selected > 1)
        return kButtonSearch | kButtonUpgrade;
    uint32_t buttons = kButtonSetup | kButtonSearch | kButtonAccessInfo | kButtonUpgrade | kButtonRestore;
    const std::vector<DeviceRecord> devices = listHelper_->SelectedDevices();
    if (app_.NetworkType() != 0 && !devices.empty() && (devices.front().capability & kFeatureSmartSetup))
        buttons |= kButtonSmartSetup;
    return buttons;
}

void CKX2DlgMain::OnSelectionChanged(wxListEvent& event) {
    // A deselection that leaves two or more rows changes nothing: those still allow search and upgrade.
    EnableButtons(ButtonsForSelection());
    event.Skip();
}

void CKX2DlgMain::OnColumnClick(wxListEvent& event) {
    listHelper_->Sort(event.GetColumn());
}

void CKX2DlgMain::OnItemActivated(wxListEvent&) {
    OpenDeviceWebPage();
}

void CKX2DlgMain::OnNetworkTypeChosen(wxCommandEvent& event) {
    if (event.GetSelection() >= 0)
        app_.SetNetworkType(static_cast<uint32_t>(event.GetSelection()));
}

void CKX2DlgMain::Setup(bool smartSetup) {
    StopSearch();
    const std::vector<DeviceRecord> devices = listHelper_->SelectedDevices();
    if (devices.empty())
        return;
    if (app_.Operations().Setup(this, devices.front(), smartSetup))
        RefreshDevices();
}

void CKX2DlgMain::ShowAccessInformation() {
    StopSearch();
    const std::vector<DeviceRecord> devices = listHelper_->SelectedDevices();
    if (devices.empty())
        return;
    if (app_.Operations().ShowAccessInformation(this, devices.front()))
        RefreshDevices();
}

void CKX2DlgMain::Upgrade() {
    StopSearch();
    const std::vector<wxString> models = listHelper_->SelectedModels();
    if (models.empty())
        return;
    for (const wxString& model : models) {
        if (model != models.front()) {
            app_.Prompter().Show(
                PromptInformation(kUpgradeCaption, N_("To upgrade firmware for multiple devices, please "
                                                      "select the devices with the same model name.")));
            return;
        }
    }
    if (models.size() > kMaxUpgradeDevices) {
        app_.Prompter().Show(
            PromptInformation(kUpgradeCaption, N_("At most 16 devices can be upgraded simutaneously.")));
        return;
    }
    const std::vector<DeviceRecord> devices = listHelper_->SelectedDevices();
    if (devices.empty())
        return;
    if (app_.Operations().Upgrade(this, devices))
        RefreshDevices();
}

void CKX2DlgMain::RestoreDefaults() {
    StopSearch();
    if (listHelper_->SelectedCount() != 1)
        return;
    const PromptAnswer answer = app_.Prompter().Show(PromptQuestion(
        kRestoreCaption,
        N_("Your device will be restored to default settings and the settings you made will be "
           "lost. Click on the \"Yes\" button to proceed.")));
    if (answer != PromptAnswer::kYes)
        return;
    const std::vector<DeviceRecord> devices = listHelper_->SelectedDevices();
    if (devices.empty())
        return;
    // The restore runs on after this returns; the dialog may be gone by the time it has finished.
    const wxWeakRef<CKX2DlgMain> self(this);
    app_.Operations().RestoreDefaults(this, devices.front(), [self] {
        if (self)
            self->RefreshDevices();
    });
}

void CKX2DlgMain::OpenDeviceWebPage() {
    if (listHelper_->SelectedCount() != 1)
        return;
    const std::vector<DeviceRecord> devices = listHelper_->SelectedDevices();
    if (devices.empty())
        return;
    const DeviceRecord& device = devices.front();
    // The address comes from the network: only a plain dotted address goes into the web address.
    in_addr address{};
    if (inet_pton(AF_INET, device.ipText, &address) != 1) {
        app_.Prompter().Show(PromptError(
            kWebPageCaption,
            N_("The device did not report a valid IP address, so its web page cannot be opened.")));
        return;
    }
    const std::string url = "http://" + std::string(device.ipText) + ":" + std::to_string(device.httpPort);
    if (Platform_OpenUrl(url.c_str()) != 0) {
        app_.Prompter().Show(
            PromptError(kWebPageCaption, N_("No web browser could be started to show the device's web page. "
                                            "Please install xdg-open or set the BROWSER variable.")));
    }
}

void CKX2DlgMain::ShowAbout() {
    CDlg_CustomAbout about(this, wxID_ANY, _("About Setrova"));
    about.Centre();
    about.ShowModal();
}

bool CKX2DlgMain::IsOwnKeySource(const wxObject* source) const {
    if (source == this)
        return true;
    for (const wxWindow* button : {smartSetupButton_, setupButton_, searchButton_, accessInfoButton_,
                                   upgradeButton_, restoreButton_, moreOptionsButton_, aboutButton_}) {
        if (source == button)
            return true;
    }
    // The list's keys arrive from the window inside it that holds the focus.
    for (const wxWindow* window = wxDynamicCast(source, wxWindow); window; window = window->GetParent()) {
        if (window == list_)
            return true;
        if (window == this)
            break;
    }
    return false;
}

void CKX2DlgMain::OnCharHook(wxKeyEvent& event) {
    if (IsOwnKeySource(event.GetEventObject())) {
        if (event.GetKeyCode() == WXK_F5 && event.GetModifiers() == wxMOD_NONE) {
            RefreshDevices();
            return;
        }
        if (event.GetKeyCode() == WXK_F12 && event.GetModifiers() == wxMOD_SHIFT) {
            app_.ToggleShowEveryDevice();
            return;
        }
    }
    // Every other key goes on, so the list's navigation, Enter and Escape keep working.
    event.Skip();
}

void CKX2DlgMain::OnPaintTitle(wxPaintEvent&) {
    PaintTitleBanner(titlePanel_, {banner_, app_.TitleFont(), app_.TextFont()}, _("Device Selection"),
                     _("Select a device to setup or upgrade"));
}

void CKX2DlgMain::OnTerminationPoll(wxTimerEvent&) {
    // A restore's worker still uses the device library, which ending the program would release under it:
    // the poll goes on and the dialog closes once the restore has reported (a second signal ends at once).
    if (TerminationSignals_Requested() && IsModal() && !app_.Operations().StillRunning())
        EndModal(wxID_CANCEL);
}

/*
 * Drives the smart wireless page. A site survey run by the wizard's workers fills the list, and
 * selecting a row asks for the network's missing answers and records the outcome in info_. Save
 * then keeps the old settings or tests the chosen network. The survey and the test both run behind
 * a progress gauge and report through callbacks. Save returns false while testing to hold the
 * page, so OnTestDone finishes through Continue, which shows the status page and asks the wizard
 * to go on.
 */
#include "wizard/wireless_page.h"

#include <arpa/inet.h>
#include <wx/button.h>
#include <wx/listctrl.h>

#include <memory>

#include "keeper/server_keeper.h"
#include "settings/access_point_choice.h"
#include "settings/setup_result.h"
#include "wizard/wireless_answers.h"
#include "wizard/wireless_status_page.h"

namespace {

const char* const kSiteList = "m_listCtrlSiteList";
const char* const kRefreshButton = "m_btnNetwork_WirelessSiteSurvey";

constexpr uint32_t kGaugeStep = 1;
constexpr uint32_t kGaugeIntervalMs = 600;

// The site list's columns, headed as they stand; those of width 0 are not shown.
struct Column {
    const char* heading;
    int width;
};
// The hidden columns still hold each row's other data, such as the BSSID and the encryption code,
// beside the shown ones.
const Column kColumns[] = {
    {"No", 0},
    {"SSID", 120},
    {"Mode", 100},
    {"BSSID", 0},
    {"Channel", 80},
    {"Encryption", 80},
    {"Signal Length", 100},
    {"Encryption Algorithm", 0},
    {"Encryption Byte", 0},
};
// Must follow the order of kColumns, because these values address its columns.
enum ColumnIndex {
    kColumnNumber,
    kColumnSsid,
    kColumnMode,
    kColumnBssid,
    kColumnChannel,
    kColumnEncryption,
    kColumnSignal,
    kColumnAlgorithm,
    kColumnCode
};

wxString Utf8(const std::string& text) {
    return wxString::FromUTF8(text.c_str());
}
wxString Translated(const char* text) {
    return wxGetTranslation(wxString::FromUTF8(text));
}
// The list's words are translated where the catalogue has them ("WEP", "TKIP", ...); the others stand as
// they are, and an empty word gives an empty cell.
wxString Word(const char* word) {
    return *word == '\0' ? wxString() : Translated(word);
}

// The PC's address as the device sees it, dotted.
std::string DottedAddress(uint32_t networkOrder) {
    // Zeroed, so the result is an empty string if inet_ntop fails.
    char text[INET_ADDRSTRLEN] = {};
    in_addr address{};
    // Stored as is, so the value must already be in network byte order.
    address.s_addr = networkOrder;
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

} // namespace

void CWirelessPage::Enter(wxWindow& panel) {
    wpa2Capable_ = Context().keeper->Wpa2Capable();
    list_ = dynamic_cast<wxListCtrl*>(panel.FindWindow(kSiteList));
    if (list_ != nullptr) {
        CreateColumns();
        list_->Bind(wxEVT_LIST_ITEM_SELECTED, &CWirelessPage::OnSelected, this);
        list_->Bind(wxEVT_LIST_ITEM_DESELECTED, &CWirelessPage::OnDeselected, this);
    }
    if (wxWindow* refresh = panel.FindWindow(kRefreshButton))
        refresh->Bind(wxEVT_BUTTON, &CWirelessPage::OnRefresh, this);
}

void CWirelessPage::CreateColumns() {
    // The columns exist after the first entry, so re-entering the page does not add them again.
    if (list_->GetColumnCount() != 0)
        return;
    int index = 0;
    for (const Column& column : kColumns)
        list_->InsertColumn(index++, wxString::FromUTF8(column.heading), wxLIST_FORMAT_LEFT, column.width);
}

void CWirelessPage::StartSiteSurvey() {
    SetupWizardContext& context = Context();
    // No gauge is shown when the workers do not start the survey; otherwise OnSurveyDone gets the
    // result later.
    if (!context.workers->StartSiteSurvey(context.dialog, *context.keeper, &info_.surveyReply,
                                          [this](int32_t result) { OnSurveyDone(result); }))
        return;
    context.workers->ShowProgress(context.dialog, _("Site Survey"), _("The device is doing site survey."),
                                  kGaugeStep, kGaugeIntervalMs);
}

// A failed survey leaves an empty reply, hence an empty list, and says nothing.
void CWirelessPage::OnSurveyDone(int32_t result) {
    Context().workers->CloseProgress();
    info_.surveyResult = result;
    FillSiteList();
}

// SiteSurvey_Read gives the networks in the list's order (the reply's last line first).
void CWirelessPage::FillSiteList() {
    if (list_ == nullptr)
        return;
    list_->DeleteAllItems();
    // Parsed again on each survey, replacing the entries that rows refer to by index.
    accessPoints_ = SiteSurvey_Read(info_.surveyReply);
    long row = 0;
    for (const SurveyAccessPoint& accessPoint : accessPoints_) {
        list_->InsertItem(row, Utf8(accessPoint.number));
        list_->SetItem(row, kColumnSsid, Utf8(accessPoint.ssid));
        list_->SetItem(row, kColumnMode, Translated(SiteSurvey_ModeWord(accessPoint)));
        list_->SetItem(row, kColumnBssid, Utf8(accessPoint.bssid));
        list_->SetItem(row, kColumnChannel, Utf8(accessPoint.channel));
        list_->SetItem(row, kColumnEncryption, Word(SiteSurvey_EncryptionWord(accessPoint)));
        // The signal is shown as a percent, so 72 becomes "72%".
        list_->SetItem(row, kColumnSignal, Utf8(accessPoint.signal) + "%");
        list_->SetItem(row, kColumnAlgorithm, Word(SiteSurvey_AlgorithmWord(accessPoint)));
        list_->SetItem(row, kColumnCode, Utf8(accessPoint.encryptionCode));
        ++row;
    }
}

void CWirelessPage::OnRefresh(wxCommandEvent&) {
    StartSiteSurvey();
}

// The network of the row, with its key asked for. A cancelled question (and a WPA2 network the device cannot
// join) leaves no network chosen; a name that breaks the SSID rule leaves it chosen but refused by Next.
void CWirelessPage::OnSelected(wxListEvent& event) {
    const long row = event.GetIndex();
    // Rows index accessPoints_, so an event for a row outside the last fill is ignored.
    if (row < 0 || static_cast<size_t>(row) >= accessPoints_.size())
        return;
    SurveyAccessPoint& accessPoint = accessPoints_[row];
    AccessPointChoice choice;
    int32_t result;
    {
        // Scoped to this block, so the answers object, and any key dialogs it made, is destroyed
        // as soon as the choice is done.
        CWizardAccessPointAnswers answers(Context().dialog, info_.wepDialogName, info_.wpaDialogName);
        result = AccessPoint_Choose(accessPoint, wpa2Capable_, answers, *Context().prompter, &choice);
    }
    info_.chosen = choice.config;
    info_.ssidAcceptable = choice.ssidAcceptable ? 1 : 0;
    // Any result except SETUP_E_CANCELLED counts as a chosen network.
    info_.apChosen = result == SETUP_E_CANCELLED ? 0 : 1;
    // A hidden network is listed under the name typed for it from now on.
    if (accessPoint.ssid.empty() && !choice.ssid.empty()) {
        accessPoint.ssid = choice.ssid;
        list_->SetItem(row, kColumnSsid, Utf8(choice.ssid));
    }
}

void CWirelessPage::OnDeselected(wxListEvent&) {
    // Clearing the choice makes Save keep the current wireless settings.
    info_.chosen = TWirelessConfig{};
    info_.apChosen = 0;
}

bool CWirelessPage::Save() {
    IUserPrompter& prompter = *Context().prompter;
    // Checked first, so a refused name never reaches the connection question.
    if (info_.apChosen != 0 && info_.ssidAcceptable == 0) {
        prompter.Show(
            PromptError(N_("Invalid SSID Format"), N_("It should contain only a~z, A~Z, 0~9, /, -, _, =, "
                                                      "+, * and space characters.")));
        return false;
    }
    if (info_.apChosen == 0) {
        prompter.Show(
            PromptInformation(N_("Keep Original Wireless Setting"),
                              N_("You have not chosen any AP. Current wireless settings will be kept.")));
        info_.testAttempted = 0;
        // The status page is shown as not tested and not connected.
        WirelessStatus_Show(*Context().dialog, false, false);
        return true;
    }
    const PromptAnswer answer = prompter.Show(PromptQuestion(
        N_("Wireless Connection Testing"),
        N_("Do you need to switch to WLAN connection now?\nPress \"Yes\", then your device will try "
           "to connect to the AP.")));
    if (answer != PromptAnswer::kYes) {
        info_.testAttempted = 0;
        WirelessStatus_Show(*Context().dialog, false, false);
        return true;
    }
    // Applied later whatever the test's outcome.
    info_.testAttempted = 1;
    Context().keeper->SetWirelessConfig(info_.chosen);
    StartConnectionTest();
    // False holds the page; the test's callback moves the wizard on through Continue.
    return false;
}

void CWirelessPage::StartConnectionTest() {
    SetupWizardContext& context = Context();
    // A dotted IPv4 address has at most 15 characters, so substr keeps it whole.
    const std::string pcAddress = DottedAddress(context.network.address).substr(0, 15);
    if (!context.workers->StartWirelessTest(context.dialog, *context.keeper, info_.chosen, pcAddress,
                                            [this](int32_t result) { OnTestDone(result); }))
        return;
    context.workers->ShowProgress(context.dialog, _("Try Connect"), _("The device is trying to connect AP."),
                                  kGaugeStep, kGaugeIntervalMs);
}

void CWirelessPage::OnTestDone(int32_t result) {
    info_.testResult = result;
    Context().workers->CloseProgress();
    // Only a result of 0 counts as connected.
    info_.connected = result == 0 ? 1 : 0;
    Continue();
}

void CWirelessPage::Continue() {
    WirelessStatus_Show(*Context().dialog, info_.testAttempted != 0, info_.connected != 0);
    // goOnFrom may be empty, and then the status is shown but the wizard does not move on.
    if (Context().goOnFrom)
        Context().goOnFrom(SetupPage::kWireless);
}

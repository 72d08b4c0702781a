// The smart setup's wireless page (pnlNetwork_Wireless): the networks the device itself sees (the site
// survey, on a worker behind a progress dialog: on the first arrival, started by the wizard, and on
// Refresh), the choice of one of them with its key (settings/access_point_choice.h, asked through the key
// dialogs of wizard/wireless_key_dialogs.h), and Next: with a network chosen, the offer to let the device
// try to join it at once (the connection test, on a worker); the Wireless Status page then tells the
// outcome (wizard/wireless_status_page.h). The chosen settings reach the keeper only when the user agrees
// to the test, whatever its outcome; otherwise the device keeps its wireless settings.
#ifndef SETROVA_WIZARD_WIRELESS_PAGE_H
#define SETROVA_WIZARD_WIRELESS_PAGE_H

#include <cstdint>
#include <string>
#include <vector>

#include "keeper/device_settings.h"
#include "settings/site_survey.h"
#include "wizard/setup_page.h"

class wxListCtrl;
class wxListEvent;
class wxCommandEvent;

// The smart pages' state for the length of one wizard (the wizard's wireless setup info).
struct TWirelessSetupInfo {
    wxString wepDialogName = "dlgNetwork_WEP2";
    wxString wpaDialogName = "dlgNetwork_WPA";
    std::string surveyReply; // written by the survey worker, read when it has reported
    int32_t surveyResult = 0;
    unsigned char apChosen = 0;       // a network of the list is chosen (its name may still be refused)
    unsigned char ssidAcceptable = 0; // the chosen network's name passes the SSID rule
    unsigned char testAttempted = 0;  // the user agreed to the connection test on the last Next
    unsigned char connected = 0;      // the last connection test succeeded
    int32_t testResult = 0;
    TWirelessConfig chosen = {}; // the record built from the chosen network
};

class CWirelessPage : public CSetupPage {
  public:
    explicit CWirelessPage(SetupWizardContext& context) : CSetupPage(context) {}

    SetupPage Id() const override { return SetupPage::kWireless; }
    void Enter(wxWindow& panel) override;
    // False also when the connection test has started: the page goes on when it reports.
    bool Save() override;

    // Asks the device for the networks it sees, behind the progress dialog; the list is filled when the
    // worker reports.
    void StartSiteSurvey();

    const TWirelessSetupInfo& SetupInfo() const { return info_; }

  private:
    void CreateColumns();
    void OnSurveyDone(int32_t result);
    void FillSiteList();
    void OnRefresh(wxCommandEvent& event);
    void OnSelected(wxListEvent& event);
    void OnDeselected(wxListEvent& event);
    void StartConnectionTest();
    void OnTestDone(int32_t result);
    // The status page's text for the last Next; then the wizard goes on.
    void Continue();

    wxListCtrl* list_ = nullptr;
    bool wpa2Capable_ = false;
    std::vector<SurveyAccessPoint> accessPoints_; // the list's rows, in the list's order
    TWirelessSetupInfo info_;
};

#endif

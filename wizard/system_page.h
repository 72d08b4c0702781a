// The System page: the device's host name and root password and, in a manual setup, its date and time
// policy with a manual date and time. Two engines: the system one (host name, password, confirmation) and
// the date and time one; a smart setup hides the date and time part and never validates or saves it, so
// the device keeps the policy it had.
#ifndef SETROVA_WIZARD_SYSTEM_PAGE_H
#define SETROVA_WIZARD_SYSTEM_PAGE_H

#include <wx/timer.h>

#include <memory>

#include "wizard/setup_page.h"
#include "wizard/ui_engine.h"

class wxDatePickerCtrl;
class wxTextCtrl;

class CSystemPage : public CSetupPage {
  public:
    // The clock of the date and time part, on the dialog.
    static constexpr int kClockTimerId = 1001;
    static constexpr int kClockIntervalMs = 1000;

    explicit CSystemPage(SetupWizardContext& context);
    ~CSystemPage() override;

    SetupPage Id() const override { return SetupPage::kSystem; }
    void Enter(wxWindow& panel) override;
    bool Save() override;

  private:
    void BuildSystemEngine();
    void BuildDateTimeEngine();
    // The date and time controls as the mode of the radio button `radioName` wants them.
    void FollowMode(const std::string& radioName);
    // The PC's clock keeps the controls: the time box read-only and ticking, the date fixed to today.
    void FollowTheClock();
    // The user types the date and time.
    void TakeManualInput();
    void OnClockTick(wxTimerEvent& event);
    void OnClockModeChosen(wxCommandEvent& event);
    void OnManualChosen(wxCommandEvent& event);

    std::unique_ptr<WXUIEngine> systemEngine_;
    std::unique_ptr<WXUIEngine> dateTimeEngine_;
    wxTimer clock_;
    wxDatePickerCtrl* date_ = nullptr;
    wxTextCtrl* time_ = nullptr;
};

#endif

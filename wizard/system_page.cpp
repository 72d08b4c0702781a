/*
 * The System page puts host name, root password and confirmation through one engine, and the date
 * and time mode, date, time and commit marker through a second. A timer owned by the page but
 * raised on the dialog drives the date and time controls while the mode follows the PC's clock;
 * the mode radios switch between that and manual entry. Enter must run before Save, since Save
 * uses the engines Enter builds.
 */
#include "wizard/system_page.h"

#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <vector>

#include "keeper/server_keeper.h"
#include "settings/setting_fields.h"
#include "settings/setting_texts.h"
#include "wizard/field_validators.h"

namespace {

// The group's names joined by '|', which the engine splits on save to find the checked one.
const char* const kDateTimeRadios =
    "m_radioBtnSystem_DateTime_Auto|m_radioBtnSystem_DateTime_Keep|m_radioBtnSystem_DateTime_Sync|"
    "m_radioBtnSystem_DateTime_Manual";

const std::vector<FieldControl> kSystemControls = {
    {kFieldHostName, "m_textSystem_Hostname"},
    {kFieldRootPassword, "m_textSystem_Password"},
    {kFieldConfirmPassword, "m_textSystem_ConfirmPwd"},
};

const std::vector<FieldControl> kDateTimeControls = {
    {kFieldTime, "m_textCtrlTime"},
};

} // namespace

// The timer's events go to the dialog under kClockTimerId, so the handler is bound there rather
// than on a page window.
CSystemPage::CSystemPage(SetupWizardContext& context) : CSetupPage(context), clock_(context.dialog, kClockTimerId) {
    context.dialog->Bind(wxEVT_TIMER, &CSystemPage::OnClockTick, this, kClockTimerId);
}

// Stopping and unbinding here keeps a tick from reaching a destroyed page.
CSystemPage::~CSystemPage() {
    clock_.Stop();
    Context().dialog->Unbind(wxEVT_TIMER, &CSystemPage::OnClockTick, this, kClockTimerId);
}

void CSystemPage::Enter(wxWindow& panel) {
    // Null when the panel has no such window or it is of another type; the clock code checks for
    // null.
    date_ = dynamic_cast<wxDatePickerCtrl*>(panel.FindWindow("m_datePickerCtrl"));
    time_ = dynamic_cast<wxTextCtrl*>(panel.FindWindow("m_textCtrlTime"));
    BuildSystemEngine();
    if (Context().smart) {
        if (wxWindow* dateTime = panel.FindWindow("m_pnlDateTime"))
            dateTime->Hide();
    }
    // Runs after date_ and time_ are found, since it binds them; it is built and loaded even in a
    // smart setup, where the part is hidden.
    BuildDateTimeEngine();

    for (const char* name : {setting_texts::kDateTimeKeep, setting_texts::kDateTimeSync, setting_texts::kDateTimeAuto})
        if (wxWindow* radio = panel.FindWindow(name))
            radio->Bind(wxEVT_RADIOBUTTON, &CSystemPage::OnClockModeChosen, this);
    if (wxWindow* manual = panel.FindWindow(setting_texts::kDateTimeManual))
        manual->Bind(wxEVT_RADIOBUTTON, &CSystemPage::OnManualChosen, this);
    // The mode field holds the name of the chosen radio, which picks the controls' starting state.
    FollowMode(Context().provider->GetField(kFieldDateTimeMode));
}

void CSystemPage::BuildSystemEngine() {
    SetupWizardContext& context = Context();
    const CServerKeeper& keeper = *context.keeper;
    systemEngine_ = std::make_unique<WXUIEngine>(context.dialog, *context.prompter);
    WXUIEngine& engine = *systemEngine_;
    const unsigned long passwordLimit = keeper.MaxPasswordLength();
    engine.SetMaxLength("m_textSystem_Password", passwordLimit);
    engine.SetMaxLength("m_textSystem_ConfirmPwd", passwordLimit);

    // Set before binding: each Bind call fails while the engine has no provider.
    engine.SetDataProvider(context.provider);
    engine.BindControl(kFieldHostName, engine.FindControl("m_textSystem_Hostname"));
    engine.BindControl(kFieldRootPassword, engine.FindControl("m_textSystem_Password"));
    engine.BindControl(kFieldConfirmPassword, engine.FindControl("m_textSystem_ConfirmPwd"));

    // The host name box takes no more than the device keeps: the resource's longer limit, or the shorter
    // one of some models.
    const FieldRuleDevice device = FieldRules_DeviceOf(keeper);
    engine.SetMaxLength("m_textSystem_Hostname", device.hostNameLimit);
    FieldValidators_Add(engine, FieldRules_ForDevice(device), kSystemControls, nullptr);
    engine.LoadAll();
}

void CSystemPage::BuildDateTimeEngine() {
    SetupWizardContext& context = Context();
    dateTimeEngine_ = std::make_unique<WXUIEngine>(context.dialog, *context.prompter);
    WXUIEngine& engine = *dateTimeEngine_;
    engine.SetDataProvider(context.provider);
    engine.BindRadioGroup(kFieldDateTimeMode,
                          dynamic_cast<wxRadioButton*>(engine.FindControl(setting_texts::kDateTimeAuto)),
                          kDateTimeRadios);
    engine.BindControl(kFieldDate, date_);
    engine.BindControl(kFieldTime, time_);
    // Bound last, so SaveAll writes the commit marker after the mode, date and time.
    engine.BindCommit(kFieldDateTimeCommit);
    FieldValidators_Add(engine, FieldRules_ForDevice(FieldRules_DeviceOf(*context.keeper)), kDateTimeControls,
                        nullptr);
    engine.LoadAll();
    // Ticks from here whatever the mode; Enter's FollowMode then stops it when the mode is manual.
    clock_.Start(kClockIntervalMs);
}

bool CSystemPage::Save() {
    // A failing system part stops here, before the date and time part is validated.
    if (systemEngine_->ValidateAndSave() != 0)
        return false;
    // A smart setup leaves the device's date and time policy as it was.
    if (Context().smart)
        return true;
    return dateTimeEngine_->ValidateAndSave() == 0;
}

void CSystemPage::FollowMode(const std::string& radioName) {
    if (radioName == setting_texts::kDateTimeManual)
        TakeManualInput();
    else
        FollowTheClock();
}

void CSystemPage::FollowTheClock() {
    const wxDateTime today = wxDateTime::Today();
    if (time_ != nullptr) {
        time_->SetEditable(false);
        time_->SetBackgroundColour(wxColour(240, 240, 240));
        time_->Refresh();
    }
    clock_.Start(kClockIntervalMs);
    if (date_ != nullptr) {
        // A one-day range keeps the picker on today.
        date_->SetRange(today, today);
        date_->SetValue(today);
        date_->Disable();
    }
}

void CSystemPage::TakeManualInput() {
    if (time_ != nullptr) {
        time_->SetEditable(true);
        time_->SetBackgroundColour(wxColour(255, 255, 255));
        time_->Refresh();
    }
    // Stopped so ticks no longer overwrite what the user types.
    clock_.Stop();
    if (date_ != nullptr) {
        // Invalid bounds lift the range FollowTheClock set.
        date_->SetRange(wxDefaultDateTime, wxDefaultDateTime);
        date_->SetValue(wxDateTime::Today());
        date_->Enable();
    }
}

void CSystemPage::OnClockTick(wxTimerEvent&) {
    const wxDateTime now = wxDateTime::Now();
    if (date_ != nullptr)
        date_->SetValue(now.GetDateOnly());
    if (time_ != nullptr)
        time_->ChangeValue(now.Format("%H:%M:%S"));
}

void CSystemPage::OnClockModeChosen(wxCommandEvent&) { FollowTheClock(); }

void CSystemPage::OnManualChosen(wxCommandEvent&) { TakeManualInput(); }

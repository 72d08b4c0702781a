/*
 * Runs the PPPoE page. Enter switches the keeper to the PPPoE network type, creates a tester, and
 * binds the user name and password to their fields with validators that are never skipped. It then
 * loads the values and hides the page's own test controls. Save validates and saves; in a smart
 * setup it then goes through CheckTheAccount, which may start an account test and may keep the
 * user on the page.
 */
#include "wizard/pppoe_page.h"

#include <wx/window.h>

#include "keeper/server_keeper.h"
#include "settings/setting_fields.h"
#include "wizard/field_validators.h"

namespace {

constexpr uint32_t kNetworkTypePppoe = 1;

const char* const kUserBox = "m_textPPPoE_Username";
const char* const kPasswordBox = "m_textPPPoE_Password";

const std::vector<FieldControl> kControls = {{kFieldPppoeUser, kUserBox},
                                             {kFieldPppoePassword, kPasswordBox}};

} // namespace

void CPppoePage::Enter(wxWindow& panel) {
    SetupWizardContext& context = Context();
    context.keeper->SetNetworkType(kNetworkTypePppoe);
    // Each Enter creates a new tester, so Tested() is false again and a smart Next tests without
    // asking.
    tester_ = std::make_unique<CPPPoETester>(context);

    engine_ = std::make_unique<WXUIEngine>(context.dialog, *context.prompter);
    WXUIEngine& engine = *engine_;
    engine.SetDataProvider(context.provider);
    for (const FieldControl& control : kControls)
        engine.BindControl(control.field, engine.FindControl(control.control));
    // A nullptr skip flag means both checks always run.
    FieldValidators_Add(engine, FieldRules_ForDevice(FieldRules_DeviceOf(*context.keeper)), kControls,
                        nullptr);
    engine.LoadAll();

    // The wizard tests the account on Next itself and never offers the page's own Test button.
    for (const char* name : {"m_staticTextPPPoETestHint", "m_btnNetwork_PPPoETest"})
        if (wxWindow* control = panel.FindWindow(name))
            control->Hide();
    panel.Layout();
}

bool CPppoePage::Save() {
    if (engine_->ValidateAndSave() != 0)
        return false;
    // Outside a smart setup, a successful save is enough to move on.
    return !Context().smart || CheckTheAccount();
}

bool CPppoePage::CheckTheAccount() {
    // Converted to UTF-8 so the tester gets the same text that TriedAccount compares against.
    const std::string user(engine_->GetControlText(kUserBox).utf8_str());
    const std::string password(engine_->GetControlText(kPasswordBox).utf8_str());
    // A test started now reports later, over whichever page is shown then; this Next goes by the last one
    // that has completed.
    const int32_t lastResult = tester_->LastResult();

    bool test = false;
    // There are four cases. With no test completed, it tests without asking. After a failed test,
    // it asks. After a success with a different account, it asks. After a success with the same
    // account, it does nothing.
    if (!tester_->Tested())
        test = true;
    else if (lastResult != 0)
        test = Ask(N_("Verify PPPoE Username and Password"),
                   N_("Do you want to verify PPPoE username and password again?"));
    else if (!tester_->TriedAccount(user, password))
        test =
            Ask(N_("Test PPPoE Account"),
                N_("Your PPPoE account information is modified.\nDo you want to test PPPoE account again?"));
    if (test)
        tester_->Start(user, password);

    // The offer to stay depends only on the last completed test. For example, if the last test
    // failed and the user declines both questions, Next proceeds.
    if (lastResult != 0 && Ask(N_("PPPoE Setting"), N_("Do you want to remain on the PPPoE setting page?")))
        return false;
    return true;
}

bool CPppoePage::Ask(const char* caption, const char* question) const {
    return Context().prompter->Show(PromptQuestion(caption, question)) == PromptAnswer::kYes;
}

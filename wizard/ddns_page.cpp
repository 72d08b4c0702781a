/*
 * Runs the DDNS page. Enter creates a registrar and a WXUIEngine. The engine binds the page's
 * controls to setting fields, adds the field-rule validators and the enable rules, and loads the
 * values. BindHandlers then wires the control events. Two flow bytes shared through the context,
 * ddnsDisabled and makerDdnsSelected, serve as the skip flags that the engine's bindings and
 * validators read, and the handlers keep them up to date. Save validates and saves through the
 * engine. In a smart setup with DDNS enabled, Save then goes through CheckTheRegistration, whose
 * registration result FollowTheRegistration later applies to the keeper.
 */
#include "wizard/ddns_page.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cstring>
#include <vector>

#include "brand/brand.h"
#include "keeper/server_keeper.h"
#include "settings/setting_fields.h"
#include "settings/setting_texts.h"
#include "wizard/field_validators.h"

namespace {

const char* const kEnableBox = "m_chkNetwork_EnableDDNS";
const char* const kHostBox = "m_textCtrlDDNS_HostName";
const char* const kDomainLabel = "m_staticTextDomainName";
const char* const kEmailBox = "m_textCtrlDDNS_Email";
const char* const kKeyBox = "m_textCtrlDDNS_Password";
const char* const kKeyConfirmBox = "m_textCtrlDDNS_Password2";
const char* const kServerBox = "m_textCtrlDDNS_ServerName";
const char* const kDomainBox = "m_textCtrlDDNS_DomainName";
const char* const kRegisterButton = "m_btnNetwork_DDNSRegister";
const char* const kRequestKeyButton = "m_btnNetwork_DDNSForgetPassword";
const char* const kAdvancedButton = "m_btnNetwork_DDNSAdvOpt";
const char* const kAdvancedPanel = "m_pnlAdvSetting";
const char* const kAdvancedHint = "m_staticTextDDNSHint1";
// Several resource names joined by "|" make one engine argument; here they are the radio group
// bound to the provider field.
const char* const kProviderRadios = "m_radioBtnDDNS_ProviderCustom|m_radioBtnDDNS_ProviderKavo300";

const char* const kRegisterCaption = N_("Register DDNS");

// The account's boxes, checked on Next and before a registration.
const std::vector<FieldControl> kAccountControls = {
    {kFieldDdnsHost, kHostBox},
    {kFieldDdnsEmail, kEmailBox},
    {kFieldDdnsKey, kKeyBox},
    {kFieldDdnsKeyConfirm, kKeyConfirmBox},
};
// A key request needs only the host name and the e-mail: the key is what the user has forgotten.
const std::vector<FieldControl> kRequestKeyControls = {
    {kFieldDdnsHost, kHostBox},
    {kFieldDdnsEmail, kEmailBox},
};

// The request's text fields are std::string; UTF-8 keeps any non-ASCII character the user typed.
std::string Narrow(const wxString& text) {
    return std::string(text.utf8_str());
}

} // namespace

// The page finds its controls through its engine, under the dialog.
void CDdnsPage::Enter(wxWindow&) {
    // Each Enter replaces the registrar, so its record of the last registration starts empty and a
    // smart Next registers without asking.
    registrar_ = std::make_unique<CDdnsRegistrar>(Context());
    // The flow bytes below are read from the engine's controls, so the engine must be built and
    // loaded first.
    BuildEngine();

    SetupFlowState& flow = *Context().flow;
    // The engine holds pointers to these bytes, so setting them here changes what ValidateAndSave
    // skips without rebinding anything.
    flow.ddnsDisabled = engine_->IsControlChecked(kEnableBox) ? 0 : 1;
    flow.makerDdnsSelected = engine_->IsControlChecked(setting_texts::kDdnsProviderMaker) ? 1 : 0;
    // Each Enter starts with the advanced panel hidden, whatever advancedDdnsShown held before.
    ShowAdvanced(false);

    // A smart setup registers on Next.
    if (Context().smart) {
        // Laying out the button's parent lets the remaining controls close the gap left by the
        // hidden button.
        if (wxWindow* registerButton = engine_->FindControl(kRegisterButton)) {
            registerButton->Hide();
            registerButton->GetParent()->Layout();
        }
    }
    // The handlers are bound only after BuildEngine, because they find their controls through
    // engine_.
    BindHandlers();
    // Sets the two request buttons from the loaded host name and e-mail before any typing event
    // arrives.
    FollowTheAccount();
}

void CDdnsPage::BuildEngine() {
    SetupWizardContext& context = Context();
    // These are pointers, not values, so the handlers' later changes to the bytes reach the
    // bindings and validators added below.
    const unsigned char* disabled = &context.flow->ddnsDisabled;
    const unsigned char* maker = &context.flow->makerDdnsSelected;
    engine_ = std::make_unique<WXUIEngine>(context.dialog, *context.prompter);
    WXUIEngine& engine = *engine_;
    engine.SetDataProvider(context.provider);

    // Saving order: the switch, the domain before the host name it completes, the account, the provider,
    // the custom server, then the commit that hands them to the keeper.
    engine.BindControl(kFieldDdnsEnabled, engine.FindControl(kEnableBox));
    // The domain field has two bindings, each skipped under its own byte: the label while DDNS is
    // off, and the box while the maker's service is chosen.
    engine.BindControl(kFieldDdnsDomain, engine.FindControl(kDomainLabel), disabled);
    engine.BindControl(kFieldDdnsDomain, engine.FindControl(kDomainBox), maker);
    for (const FieldControl& control : kAccountControls)
        engine.BindControl(control.field, engine.FindControl(control.control), disabled);
    // dynamic_cast gives null when the maker control is missing or is not a radio button.
    engine.BindRadioGroup(kFieldDdnsProvider,
                          dynamic_cast<wxRadioButton*>(engine.FindControl(setting_texts::kDdnsProviderMaker)),
                          kProviderRadios, disabled);
    // Skipped while the maker's service is chosen; Request then sends the brand's server instead
    // of this box.
    engine.BindControl(kFieldDdnsServer, engine.FindControl(kServerBox), maker);
    engine.BindCommit(kFieldDdnsCommit);

    // The account checks share the disabled byte, so they are skipped while DDNS is off, except
    // for rules marked never to skip.
    FieldValidators_Add(engine, FieldRules_ForDevice(FieldRules_DeviceOf(*context.keeper)), kAccountControls,
                        disabled);
    // While the enable box is checked, the request buttons, the advanced button and the account
    // boxes are enabled; while it is unchecked, they are disabled.
    engine.AddRule({kEnableBox,
                    std::string(kRequestKeyButton) + "|" + kRegisterButton + "|" + kAdvancedButton + "|" +
                        kHostBox + "|" + kEmailBox + "|" + kKeyBox + "|" + kKeyConfirmBox,
                    kRuleActiveWhenTrue, kRuleEnableDisable});
    // The server and domain boxes can be edited only while the custom provider is chosen.
    engine.AddRule({setting_texts::kDdnsProviderCustom, std::string(kServerBox) + "|" + kDomainBox,
                    kRuleActiveWhenTrue, kRuleEnableDisable});
    // Loading comes first so that the domain label shows the loaded domain, and so that ApplyRules
    // enables controls from the loaded check box and radio.
    engine.LoadAll();
    SetDomainLabel(engine.GetControlText(kDomainBox));
    engine.ApplyRules();
}

void CDdnsPage::BindHandlers() {
    // A name that FindControl does not find is left without a handler.
    const auto bind = [this](const char* name, auto eventType, void (CDdnsPage::*handler)(wxCommandEvent&)) {
        if (wxWindow* control = engine_->FindControl(name))
            control->Bind(eventType, handler, this);
    };
    bind(kEnableBox, wxEVT_CHECKBOX, &CDdnsPage::OnEnableClicked);
    bind(setting_texts::kDdnsProviderMaker, wxEVT_RADIOBUTTON, &CDdnsPage::OnMakerChosen);
    bind(setting_texts::kDdnsProviderCustom, wxEVT_RADIOBUTTON, &CDdnsPage::OnCustomChosen);
    bind(kAdvancedButton, wxEVT_BUTTON, &CDdnsPage::OnAdvancedClicked);
    bind(kRegisterButton, wxEVT_BUTTON, &CDdnsPage::OnRegisterClicked);
    bind(kRequestKeyButton, wxEVT_BUTTON, &CDdnsPage::OnRequestKeyClicked);
    // While the custom provider is chosen, the label follows each change typed into the domain
    // box.
    if (wxWindow* domain = engine_->FindControl(kDomainBox))
        domain->Bind(wxEVT_TEXT,
                     [this](wxCommandEvent&) { SetDomainLabel(engine_->GetControlText(kDomainBox)); });
    for (const char* name : {kHostBox, kEmailBox})
        if (wxWindow* box = engine_->FindControl(name))
            box->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { FollowTheAccount(); });
}

// A nonzero result from ValidateAndSave keeps the user on the page.
bool CDdnsPage::Save() {
    if (engine_->ValidateAndSave() != 0)
        return false;
    // Outside a smart setup, or with DDNS off, nothing is registered on Next.
    if (!Context().smart || !engine_->IsControlChecked(kEnableBox))
        return true;
    return CheckTheRegistration();
}

TDDNSClientInfo CDdnsPage::Request(uint32_t operation) const {
    const CServerKeeper& keeper = *Context().keeper;
    TDDNSClientInfo request;
    // The label holds "." followed by the domain, so host "cam1" with domain "example.net" gives
    // "cam1.example.net"; with the maker's service chosen, the label holds
    // brand::kMakerDdnsDomain.
    request.fullHostName = Narrow(engine_->GetControlText(kHostBox) + engine_->GetControlLabel(kDomainLabel));
    request.email = Narrow(engine_->GetControlText(kEmailBox));
    request.key = Narrow(engine_->GetControlText(kKeyBox));
    request.serverName = engine_->IsControlChecked(setting_texts::kDdnsProviderMaker)
                             ? std::string(brand::kMakerDdnsServer)
                             : Narrow(engine_->GetControlText(kServerBox));
    request.firmwareVersion = keeper.FirmwareVersion();
    // Copies exactly sizeof request.mac bytes from the keeper's MAC.
    std::memcpy(request.mac, keeper.Mac(), sizeof request.mac);
    request.operation = operation;
    return request;
}

bool CDdnsPage::CheckTheRegistration() {
    const TDDNSClientInfo request = Request(kDdnsOperationRegister);
    // A registration started now reports later, over whichever page is shown then; this Next goes by the
    // last one that has completed.
    const bool registered = registrar_->Registered();
    // lastFailed can be true only after a registration has completed.
    const bool lastFailed = registered && registrar_->LastRegisterResult() != 0;
    bool again = false;
    // There are four cases. With no completed registration, it registers without asking. After a
    // failed registration, it asks. After a success for a different account, it asks. After a
    // success for the same account, it does nothing.
    if (!registered)
        again = true;
    else if (lastFailed)
        again = Ask(N_("Do you want to register DDNS again?"));
    else if (!request.SameAccount(registrar_->LastRegistration()))
        again = Ask(N_("Your registration information is modified.\nDo you want to register DDNS again?"));
    // If the worker cannot be started, the user stays on the page.
    if (again && !registrar_->Start(request, [this](int32_t result) { FollowTheRegistration(result); }))
        return false;
    // With no earlier failure, Next proceeds at once; a registration started here reports later
    // through FollowTheRegistration.
    if (!lastFailed)
        return true;
    // Apply must not enable a name the service has refused, unless the registration started now passes.
    Context().keeper->SetDdnsEnabled(false);
    // The user stays only when a new registration was started and the user answers Yes. For
    // example, if the last registration failed and the user declines to register again, again is
    // false, so Next proceeds with DDNS switched off.
    return !(again && Ask(N_("Do you want to remain on the DDNS settings page?")));
}

// The DDNS settings saved by the Next that started the registration go to the keeper again when the name
// has been registered, and are switched off when it has not.
void CDdnsPage::FollowTheRegistration(int32_t result) {
    if (result == 0)
        Context().provider->SetField(kFieldDdnsCommit, "");
    else
        Context().keeper->SetDdnsEnabled(false);
}

bool CDdnsPage::Ask(const char* question) const {
    // Only a Yes counts; any other answer is false.
    return Context().prompter->Show(PromptQuestion(kRegisterCaption, question)) == PromptAnswer::kYes;
}

void CDdnsPage::SetDomainLabel(const wxString& domain) {
    // For example, the domain "example.net" shows as ".example.net", which Request appends to the
    // host name.
    engine_->SetControlLabel(kDomainLabel, "." + domain);
}

// The two request buttons need a host name and an e-mail address.
void CDdnsPage::FollowTheAccount() {
    // Checks only that the two boxes are not empty; their format is checked when a button is
    // clicked.
    const bool ready = engine_->IsControlChecked(kEnableBox) && !engine_->GetControlText(kHostBox).empty() &&
                       !engine_->GetControlText(kEmailBox).empty();
    for (const char* name : {kRegisterButton, kRequestKeyButton})
        if (wxWindow* button = engine_->FindControl(name))
            button->Enable(ready);
}

void CDdnsPage::OnEnableClicked(wxCommandEvent&) {
    // The rules run first because they re-enable both request buttons whenever DDNS is on;
    // FollowTheAccount must run after them so that it can disable the buttons again while a box is
    // empty.
    engine_->ApplyRules();
    Context().flow->ddnsDisabled = engine_->IsControlChecked(kEnableBox) ? 0 : 1;
    FollowTheAccount();
}

void CDdnsPage::OnMakerChosen(wxCommandEvent&) {
    engine_->ApplyRules();
    // With the maker's service, the label shows the brand's domain whatever the domain box holds.
    SetDomainLabel(brand::kMakerDdnsDomain);
    Context().flow->makerDdnsSelected = 1;
}

void CDdnsPage::OnCustomChosen(wxCommandEvent&) {
    engine_->ApplyRules();
    // Switching back to custom restores the label from the typed domain.
    SetDomainLabel(engine_->GetControlText(kDomainBox));
    Context().flow->makerDdnsSelected = 0;
}

void CDdnsPage::OnAdvancedClicked(wxCommandEvent&) {
    // Toggles the panel, using the flow byte that ShowAdvanced keeps.
    ShowAdvanced(Context().flow->advancedDdnsShown == 0);
}

void CDdnsPage::ShowAdvanced(bool shown) {
    Context().flow->advancedDdnsShown = shown ? 1 : 0;
    if (wxWindow* advanced = engine_->FindControl(kAdvancedPanel))
        advanced->Show(shown);
    if (wxWindow* hint = engine_->FindControl(kAdvancedHint))
        hint->Show(!shown);
    engine_->SetControlLabel(
        kAdvancedButton, wxGetTranslation(shown ? N_("Hide Advanced Settings") : N_("Advanced Information")));
    // Laying out the enable box's parent reflows the page after the panel and the hint change
    // visibility.
    if (wxWindow* enable = engine_->FindControl(kEnableBox))
        enable->GetParent()->Layout();
}

void CDdnsPage::OnRegisterClicked(wxCommandEvent&) {
    // Runs the same validators as Next, skipped in the same way while DDNS is off, but saves
    // nothing.
    if (engine_->ValidateAll() != 0)
        return;
    // There is no follow-up, so the result is only recorded and shown, and the keeper is left as
    // it is.
    registrar_->Start(Request(kDdnsOperationRegister), nullptr);
}

void CDdnsPage::OnRequestKeyClicked(wxCommandEvent&) {
    // A separate engine holds only the host and e-mail checks, since the page's engine would also
    // check the key and its confirmation. Its nullptr skip flag means these checks always run.
    WXUIEngine check(Context().dialog, *Context().prompter);
    FieldValidators_Add(check, FieldRules_ForDevice(FieldRules_DeviceOf(*Context().keeper)),
                        kRequestKeyControls, nullptr);
    if (check.ValidateAll() != 0)
        return;
    registrar_->Start(Request(kDdnsOperationRequestKey), nullptr);
}

/*
 * Runs the LAN page. Enter switches the keeper to the LAN network type, binds the address boxes
 * and the DHCP box, loads them and adds validators. It also adds a rule that disables the address
 * boxes while DHCP is checked. The flow byte dhcpChosen is the validators' skip flag: it is set
 * from the keeper before loading, then from the box after loading and on each click.
 */
#include "wizard/lan_page.h"

#include <wx/checkbox.h>

#include "keeper/server_keeper.h"
#include "settings/setting_fields.h"
#include "wizard/field_validators.h"

namespace {

constexpr uint32_t kNetworkTypeLan = 0;

const char* const kDhcpBox = "m_chkNetwork_EnableDHCP";
const char* const kAddressBoxes =
    "m_textCtrlIPAddr|m_textCtrlNetmask|m_textCtrlGateway|m_textCtrlDNS1|m_textCtrlDNS2";

const std::vector<FieldControl> kControls = {
    {kFieldIpAddress, "m_textCtrlIPAddr"}, {kFieldSubnetMask, "m_textCtrlNetmask"},
    {kFieldRouter, "m_textCtrlGateway"},   {kFieldDns1, "m_textCtrlDNS1"},
    {kFieldDns2, "m_textCtrlDNS2"},        {kFieldDhcp, kDhcpBox},
};

} // namespace

void CLanPage::Enter(wxWindow&) {
    SetupWizardContext& context = Context();
    context.keeper->SetNetworkType(kNetworkTypeLan);
    // The address checks follow the device's DHCP setting while the page loads, then the box.
    context.flow->dhcpChosen = context.keeper->Settings().dhcp ? 1 : 0;

    engine_ = std::make_unique<WXUIEngine>(context.dialog, *context.prompter);
    WXUIEngine& engine = *engine_;
    engine.SetDataProvider(context.provider);
    for (const FieldControl& control : kControls)
        engine.BindControl(control.field, engine.FindControl(control.control));
    // Loading comes before ApplyRules so that the address boxes are enabled according to the
    // loaded DHCP box.
    engine.LoadAll();
    FieldValidators_Add(engine, FieldRules_ForDevice(FieldRules_DeviceOf(*context.keeper)), kControls,
                        &context.flow->dhcpChosen);
    engine.AddRule({kDhcpBox, kAddressBoxes, kRuleActiveWhenFalse, kRuleEnableDisable});
    engine.ApplyRules();

    dhcp_ = dynamic_cast<wxCheckBox*>(engine.FindControl(kDhcpBox));
    if (dhcp_ != nullptr) {
        // The loaded box replaces the keeper's value, and from here on the box decides what the
        // address checks skip.
        context.flow->dhcpChosen = dhcp_->IsChecked() ? 1 : 0;
        dhcp_->Bind(wxEVT_CHECKBOX, &CLanPage::OnDhcpClicked, this);
    }
}

bool CLanPage::Save() {
    return engine_->ValidateAndSave() == 0;
}

void CLanPage::OnDhcpClicked(wxCommandEvent& event) {
    // The byte is updated from the click's new state before the rules re-enable or disable the
    // address boxes.
    Context().flow->dhcpChosen = event.IsChecked() ? 1 : 0;
    engine_->ApplyRules();
}

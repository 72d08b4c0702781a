/*
 * Decides, after each setup page, which page comes next, asking the user through IUserPrompter and
 * writing the few settings it settles through ISettingsKeeper. SetupFlow_After dispatches by page,
 * and the System and network decisions chain into one another and into the mobile and wireless
 * questions within one call, so a smart setup can pass several steps without showing a page.
 * SetupFlowState carries the network case and the flags from call to call, and the device facts
 * the decisions read come from SetupDeviceFacts_Of.
 */
#include "settings/setup_flow.h"

#include <arpa/inet.h>

#include "keeper/server_keeper.h"

namespace {

// The only network type these decisions write; every pass through the network step writes it,
// whichever case led there.
constexpr uint32_t kNetworkTypeLan = 0;

// An address of the network information (network byte order) as dotted text.
std::string Dotted(uint32_t address) {
    char text[INET_ADDRSTRLEN] = {};
    in_addr value{};
    value.s_addr = address;
    inet_ntop(AF_INET, &value, text, sizeof(text));
    return text;
}

// Only an explicit Yes counts; No and a closed question both read as no.
bool AskedYes(IUserPrompter& prompter, const char* caption, const char* text) {
    return prompter.Show(PromptQuestion(caption, text)) == PromptAnswer::kYes;
}

// Smart mode on a PC with a fixed address: the device takes a free address of the PC's subnet with the PC's
// mask, gateway and DNS servers. Nothing is written when no address is free, so the device keeps its whole
// configuration rather than half of a new one.
void TakeFreeAddress(SetupFlowContext& context) {
    std::string address;
    // A context without a finder counts as no free address, so the error shows and nothing is
    // written.
    const bool found = context.findFreeAddress &&
                       context.findFreeAddress(context.keeper.Settings().loadedIp, &address);
    if (!found) {
        context.prompter.Show(PromptError(kSetupNoFreeAddressCaption,
                                          N_("Cannot find available IP. Please release an IP and try again.")));
        return;
    }
    ISettingsKeeper& keeper = context.keeper;
    const NetworkInformation& pc = context.network;
    // In this order; the first value the keeper refuses ends it.
    (void)(keeper.SetDhcp(false) == 0 && keeper.SetIpAddress(address) == 0 &&
           keeper.SetSubnetMask(Dotted(pc.mask)) == 0 && keeper.SetRouter(Dotted(pc.gateway)) == 0 &&
           keeper.SetDns1(Dotted(pc.internetDns)) == 0 && keeper.SetDns2(Dotted(pc.secondDns)) == 0);
}

void AskMobileAccess(SetupFlowContext& context) {
    // On a model without mobile access no question is asked and the mobile view stays as it is.
    if (!context.device.mobileAccess)
        return;
    PromptMessage question = PromptQuestion(
        kSetupMobileCaption,
        N_("Do you want to access the device by mobile phone? If you click on the \"Yes\" button, the video "
           "resolution of the device will be set to 176x144."));
    question.icon = PromptIcon::kInformation;
    const PromptAnswer answer = context.prompter.Show(question);
    // Closing the question leaves the mobile view as it was, and the choice is passed on only when
    // a callback is set.
    if ((answer == PromptAnswer::kYes || answer == PromptAnswer::kNo) && context.setMobileView)
        context.setMobileView(answer == PromptAnswer::kYes);
}

} // namespace

// Copies what the decisions need from the full CServerKeeper, since the context reaches the keeper
// only through ISettingsKeeper, which has no feature-flag, parameter-model or mobile-view query.
SetupDeviceFacts SetupDeviceFacts_Of(const CServerKeeper& keeper) {
    const DeviceSettings& settings = keeper.Settings();
    SetupDeviceFacts facts;
    facts.pppoeCapable = settings.pppoeCapable;
    facts.pppoeFlag = (keeper.FeatureFlags() & 0x1) != 0;
    facts.parameterModel = keeper.IsParameterModel();
    facts.upnpCapable = settings.upnpCapable;
    facts.ddnsCapable = settings.ddns.supported;
    facts.mobileAccess = keeper.MobileViewApplies();
    facts.wireless = settings.wireless;
    return facts;
}

SetupDecision SetupFlow_AfterSystem(SetupFlowContext& context, SetupFlowState& state) {
    if (!context.smart) {
        const SetupDeviceFacts& device = context.device;
        // Example: capable, flag clear and parameter model set still asks. No, or a closed
        // question, leads to the LAN page.
        const bool offersPppoe = device.pppoeCapable && (device.pppoeFlag || device.parameterModel);
        if (offersPppoe && AskedYes(context.prompter, N_("Network Type"),
                                    N_("Do you want to setup PPPoE for the device?"))) {
            state.networkCase = kCasePppoe;
            return {SetupPage::kPppoe};
        }
        state.networkCase = kCaseLanChosen;
        return {SetupPage::kLan};
    }
    // Smart mode follows the case the analysis left in state; the DHCP and fixed cases show no
    // network page and return whatever the network step returns.
    switch (state.networkCase) {
    case kCasePppoe:
        return {SetupPage::kPppoe};
    case kCasePublicDhcp:
    case kCasePrivateDhcp:
        context.keeper.SetDhcp(true);
        return SetupFlow_AfterNetwork(context, state);
    default:
        // Reached by the fixed cases and also by any other case, kCaseUnconnected included.
        TakeFreeAddress(context);
        return SetupFlow_AfterNetwork(context, state);
    }
}

SetupDecision SetupFlow_AfterNetwork(SetupFlowContext& context, SetupFlowState& state) {
    context.keeper.SetNetworkType(kNetworkTypeLan);
    const SetupDeviceFacts& device = context.device;
    // Only for a PC behind a router in smart mode: forwarding is turned on when both router and
    // device offer it, and off otherwise.
    if (context.smart && (state.networkCase == kCasePrivateDhcp || state.networkCase == kCasePrivateFixed))
        context.keeper.SetUpnpPortForwarding(context.routerForwardsPorts && device.upnpCapable);
    // ddnsDisabled is only ever set, never cleared, here, so a refusal holds for the rest of the
    // setup.
    if (!device.ddnsCapable)
        state.ddnsDisabled = 1;
    if (context.smart && state.networkCase == kCasePublicFixed &&
        !AskedYes(context.prompter, kSetupDdnsCaption, N_("Do you want to setup the DDNS?")))
        state.ddnsDisabled = 1;
    // Without DDNS the Ports page is skipped too, and the questions come straight after the
    // network step.
    if (state.ddnsDisabled)
        return SetupFlow_MobileAndWireless(context, state, SetupQuestionsAfter::kNetwork);
    // Only the manual flow shows the Ports page; its Next then leads to the DDNS page.
    if (!context.smart && device.upnpCapable)
        return {SetupPage::kPorts};
    return {SetupPage::kDdns};
}

SetupDecision SetupFlow_AfterPppoe(SetupFlowContext& context, SetupFlowState&) {
    // No wireless question follows the PPPoE page.
    AskMobileAccess(context);
    return {SetupPage::kApply};
}

SetupDecision SetupFlow_MobileAndWireless(SetupFlowContext& context, SetupFlowState& state,
                                          SetupQuestionsAfter after) {
    AskMobileAccess(context);
    // A PC on its own PPPoE connection gets no wireless question.
    if (!context.device.wireless || state.networkCase == kCasePppoe)
        return {SetupPage::kApply};
    PromptMessage question = PromptQuestion(
        kSetupWirelessCaption, after == SetupQuestionsAfter::kNetwork
                                  ? N_("Do you want to setup the wireless configuration?")
                                  : N_("Do you want to setup the wireless configuration for the device?"));
    question.icon = PromptIcon::kInformation;
    switch (context.prompter.Show(question)) {
    case PromptAnswer::kYes:
        state.wirelessChosen = 1;
        return {SetupPage::kWireless};
    case PromptAnswer::kNo:
        return {SetupPage::kApply};
    default:
        // Closed without an answer: after the DDNS page the Apply page waits behind it; after the network
        // step nothing follows yet and the user stays.
        if (after == SetupQuestionsAfter::kDdns)
            return {SetupPage::kApply, false};
        return {SetupPage::kNone, false};
    }
}

// Each call handles one Next, but the decision it reaches may chain further and append a later
// page.
SetupDecision SetupFlow_After(SetupPage page, SetupFlowContext& context, SetupFlowState& state) {
    switch (page) {
    case SetupPage::kSystem:
        return SetupFlow_AfterSystem(context, state);
    case SetupPage::kLan:
        return SetupFlow_AfterNetwork(context, state);
    case SetupPage::kPppoe:
        return SetupFlow_AfterPppoe(context, state);
    case SetupPage::kPorts:
        return {SetupPage::kDdns};
    case SetupPage::kDdns:
        return SetupFlow_MobileAndWireless(context, state, SetupQuestionsAfter::kDdns);
    case SetupPage::kWireless:
        // Only smart mode puts the status page between the wireless page and Apply.
        return {context.smart ? SetupPage::kWirelessStatus : SetupPage::kApply};
    case SetupPage::kWirelessStatus:
        return {SetupPage::kApply};
    case SetupPage::kApply:
    // Nothing follows Apply: no page is appended and the wizard does not go on.
    case SetupPage::kNone:
        break;
    }
    return {SetupPage::kNone, false};
}

/*
 * Runs the setup flow headless for --smart. It creates and analyses the network keeper, then walks
 * the flow's pages from System with a CDecisionRecorder over the loaded settings as the model and
 * CSmartAnswers for the questions. The free-address finder, the mobile-view callback and the
 * wireless step write into a SmartDecisions. That object gets the recorder's values and one line
 * per decision after the walk, unless a refused wireless network ends it early.
 * SmartSetup_WithNamed then lays the command line's named values over the decisions.
 */
#include "cli/smart_setup.h"

#include <cstdio>

#include "cli/decision_recorder.h"
#include "cli/smart_answers.h"
#include "cli/smart_wireless.h"
#include "netadmin/netadmin_result.h"
#include "netenv/dotted_text.h"
#include "settings/server_keeper_settings.h"
#include "settings/setting_texts.h"
#include "settings/setup_flow.h"
#include "upnp/netenv_support_igd.h"

namespace {

// After the System page the smart mode appends at most one page of its own (PPPoE or DDNS), the wireless
// page and its status page, and the Apply page.
constexpr int kMaxPages = 4;

// The free-address finder of the flow over the network keeper. It notes that it was asked, and keeps a probe
// that failed for the report.
SetupFreeAddressFinder FreeAddressFinder(CNetworkKeeper& network, bool* sought, int32_t* probeFailure) {
    // The lambda holds the network by reference and the two out pointers, so all three must
    // outlive the finder. SmartSetup_Decide keeps them in its own scope.
    return [&network, sought, probeFailure](const std::string& deviceAddress, std::string* freeAddress) {
        *sought = true;
        uint32_t found = 0;
        // Sixteen bytes hold the longest dotted IPv4 address with its terminator.
        char text[16] = {};
        const int32_t result = network.SuggestFreeAddress(network.Information(), deviceAddress.c_str(), &found,
                                                          text, sizeof(text));
        // A found value of zero means no free address. A result of -1 is stored as 0, so it is not
        // reported as a probe failure, while any other result is kept.
        if (found == 0) {
            *probeFailure = result == -1 ? 0 : result;
            return false;
        }
        *freeAddress = text;
        return true;
    };
}

// Returns empty text for a setting the flow did not write.
std::string Recorded(const CDecisionRecorder& recorder, const char* cliName) {
    const std::string* text = recorder.Find(cliName);
    return text != nullptr ? *text : std::string();
}

std::string AddressLine(const CDecisionRecorder& recorder) {
    std::string line = "address: " + Recorded(recorder, "ip_address") + " (suggested free address), mask " +
                       Recorded(recorder, "subnet_mask") + ", gateway " + Recorded(recorder, "router") +
                       ", DNS " + Recorded(recorder, "dns1");
    const std::string second = Recorded(recorder, "dns2");
    // The second DNS server is shown only when it is set and is not 0.0.0.0.
    if (!second.empty() && second != "0.0.0.0")
        line += ", " + second;
    return line;
}

std::string UpnpLine(const std::string& upnp, const SetupFlowContext& context) {
    if (upnp == setting_texts::kUpnpAuto)
        return "UPnP port forwarding: on (the router supports it)";
    // When the router forwards ports but UPnP is still off, the device is the side without
    // support.
    return context.routerForwardsPorts ? "UPnP port forwarding: off (the device does not support it)"
                                       : "UPnP port forwarding: off (the router does not support it)";
}

// One line per decision the flow took, read from what it wrote, the pages it went to and the questions
// it asked.
std::vector<std::string> DecisionLines(const SetupFlowContext& context, const CDecisionRecorder& recorder,
                                       const CSmartAnswers& answers, const CSetupInput& input, bool pppoePage,
                                       bool ddnsPage, const SmartDecisions& decisions, uint32_t networkCase,
                                       const std::string& wirelessLine, bool wirelessNamed) {
    std::vector<std::string> lines;
    lines.push_back("network case: " + std::to_string(networkCase) + " (" + NetworkTypeMeaning(networkCase) + ")");
    // The address cases are tried in order: PPPoE, then DHCP, then a fixed address, then no free
    // address. If none applies, no address line is added.
    if (pppoePage) {
        const std::string* user = input.Find("pppoe_user");
        lines.push_back("network type: PPPoE (the PC reaches the Internet by PPPoE), user " +
                        (user != nullptr ? *user : std::string()));
    } else if (Recorded(recorder, "dhcp") == setting_texts::kTrue) {
        lines.push_back("address: DHCP (the PC's network hands out addresses)");
    } else if (recorder.Find("ip_address") != nullptr) {
        lines.push_back(AddressLine(recorder));
    } else if (decisions.noFreeAddress) {
        lines.push_back("address: no free address in the PC's subnet");
    }
    if (const std::string* upnp = recorder.Find("upnp_port_forwarding"))
        lines.push_back(UpnpLine(*upnp, context));
    // The DDNS and mobile lines appear only when the flow actually asked the question.
    if (answers.ddnsAsked()) {
        lines.push_back(ddnsPage ? "DDNS: yes (--ddns); the CLI's smart setup has no DDNS page yet: name the ddns_ "
                                   "settings with --set"
                                 : "DDNS: no (--ddns not given)");
    }
    if (answers.mobileAsked()) {
        lines.push_back(decisions.mobileView ? "mobile access: on (--mobile; the video resolution becomes 176x144)"
                                             : "mobile access: off (--mobile not given)");
    }
    // A wireless step's own line comes first. Without one, the line reports an unanswered
    // question, then a wireless network that was named but never reached.
    if (!wirelessLine.empty())
        lines.push_back(wirelessLine);
    else if (answers.wirelessAsked())
        lines.push_back("wireless: not set up (--wifi-ssid not given)");
    else if (wirelessNamed)
        lines.push_back(context.device.wireless ? "wireless: not set up (the PC reaches the Internet by PPPoE, so the "
                                                  "device stays on its cable)"
                                                : "wireless: not set up (the device has no wireless)");
    return lines;
}

} // namespace

int SmartSetup_AnalyseNetwork(const char* command, std::unique_ptr<CNetworkKeeper>* out) {
    NetworkKeeperOptions options;
    options.supportIgd = NetenvDetector_SupportIGD;
    options.netadmin = NetadminClient_ForFrontEnd();
    const int32_t result = CNetworkKeeper::Create(options, out);
    if (result != NETENV_OK) {
        std::fprintf(stderr, "setrova-cli %s: %s (0x%08X)\n", command, NetenvResult_Text(result),
                     static_cast<unsigned>(result));
        return 1;
    }
    (*out)->Analyse(nullptr);
    return 0;
}

SmartDecisions SmartSetup_Decide(CServerKeeper& keeper, CNetworkKeeper& network, const CSmartSetupOptions& options,
                                 const CSetupInput& input, IUserPrompter& prompter) {
    SmartDecisions decisions;
    const ServerKeeperSettings loaded(keeper);
    CDecisionRecorder recorder(loaded, prompter);
    // The wireless question is answered Yes exactly when --wifi-ssid or --wifi-bssid names a
    // network.
    CSmartAnswers answers(options.ddns(), options.mobile(), options.wifi().named(), prompter);
    SetupFlowContext context{recorder, answers};
    context.smart = true;
    context.device = SetupDeviceFacts_Of(keeper);
    context.network = network.Information();
    context.routerForwardsPorts = network.IgdSupported();
    bool freeAddressSought = false;
    // A probe failure is written straight into the returned decisions.
    context.findFreeAddress = FreeAddressFinder(network, &freeAddressSought, &decisions.probeFailure);
    context.setMobileView = [&decisions](bool on) { decisions.mobileView = on; };

    SetupFlowState state;
    state.networkCase = network.NetworkType();
    bool pppoePage = false;
    bool ddnsPage = false;
    SetupPage page = SetupPage::kSystem;
    std::string wirelessLine;
    // The loop takes at most kMaxPages steps from System and stops at Apply or None. Each step
    // asks the flow for the page after the current one, and the two flags remember whether PPPoE
    // or DDNS was ever reached.
    for (int pages = 0; pages < kMaxPages && page != SetupPage::kApply && page != SetupPage::kNone; ++pages) {
        page = SetupFlow_After(page, context, state).append;
        pppoePage = pppoePage || page == SetupPage::kPppoe;
        ddnsPage = ddnsPage || page == SetupPage::kDdns;
        if (page == SetupPage::kWireless) {
            const SmartWirelessStep step = SmartWireless_Run(keeper, options.wifi(), DottedText(context.network.address),
                                                             input.dryRun(), recorder);
            // A nonzero refused status returns at once, with no values or lines filled in.
            if ((decisions.wirelessRefusedStatus = step.refusedStatus))
                return decisions;
            wirelessLine = step.line;
        }
    }
    // The no-free-address case holds only when the finder was asked and no address was recorded.
    decisions.noFreeAddress = freeAddressSought && recorder.Find("ip_address") == nullptr;
    decisions.values = recorder.values();
    decisions.lines = DecisionLines(context, recorder, answers, input, pppoePage, ddnsPage, decisions,
                                    state.networkCase, wirelessLine, options.wifi().named());
    return decisions;
}

// Each secret text is overwritten with zero bytes of the same length before the vector frees it.
// Every value must have a non-null entry.
SmartDecisions::~SmartDecisions() {
    for (SetupValue& value : values) {
        if (value.entry->secret)
            value.text.assign(value.text.size(), '\0');
    }
}

// The named values come first, followed by each decision whose entry no named value has; entries
// are compared by pointer. For example, named {dhcp} with decided {dhcp, ip_address} gives {named
// dhcp, decided ip_address}. Duplicates within `named` are kept.
std::vector<SetupValue> SmartSetup_WithNamed(const std::vector<SetupValue>& decided,
                                             const std::vector<SetupValue>& named) {
    std::vector<SetupValue> values = named;
    for (const SetupValue& decision : decided) {
        bool replaced = false;
        for (const SetupValue& value : named)
            replaced = replaced || value.entry == decision.entry;
        if (!replaced)
            values.push_back(decision);
    }
    return values;
}

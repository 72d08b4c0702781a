// setrova-cli setup: makes settings on a device as the setup wizard does. Every value is checked first with
// the rules of the wizard's pages (and refused with their words); only when all pass are they saved through
// the settings model and applied by the server keeper, which reboots the device, finds it again and
// reloads it. The reload must show every setting made.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_prompter.h"
#include "cli/commands.h"
#include "cli/decision_recorder.h"
#include "cli/keeper_session.h"
#include "cli/progress_line.h"
#include "cli/setup_input.h"
#include "cli/setup_plan.h"
#include "cli/setup_report.h"
#include "cli/smart_setup.h"
#include "cli/smart_setup_options.h"
#include "cli/terminal_text.h"
#include "netadmin/netadmin_result.h"
#include "settings/field_rules.h"
#include "settings/server_keeper_settings.h"

namespace {

// Its usage text is also the reference for what each setup option accepts. Its name prefixes the
// failure messages built by ReportKeeperFailure.
const KeeperCommand kSetup = {
    "setup",
    "usage: setrova-cli setup --mac MAC | --host HOST  [--set NAME=VALUE]... [--file FILE]\n"
    "                         [--secret-file NAME=FILE]... [--secret NAME=-] [--dry-run] [--json] [--yes]\n"
    "                         [--seconds S] [connection options]\n"
    "       setrova-cli setup --smart [--pppoe-user USER] [--ddns] [--mobile]\n"
    "                         [--wifi-ssid SSID | --wifi-bssid BSSID] [--wifi-key-file FILE | --wifi-key -]\n"
    "                         [--wifi-channel N] ... (the options above)\n"
    "       setrova-cli setup --fields\n"
    "  Makes settings on the device as the setup wizard does: each value is checked with the rule of the\n"
    "  wizard's page and refused with its words (\"setrova-cli setup: NAME: CAPTION: MESSAGE\", exit status 1,\n"
    "  nothing sent to the device); then every setting is saved, the device takes them all in one batch,\n"
    "  reboots (up to about five minutes; on a terminal stderr counts the seconds) and is found again, also\n"
    "  at a new address. Exit status 0 only when the device came back and shows the settings made; the date\n"
    "  and time are set after the reboot and not read back.\n"
    "  --set NAME=VALUE   a setting; --fields lists the names and their accepted values\n"
    "  --file FILE        NAME=VALUE lines; blank lines and lines starting with # are skipped\n"
    "  --secret-file NAME=FILE\n"
    "                     a secret (root_password, pppoe_password, ddns_key, wireless_key1 to 4,\n"
    "                     wireless_pre_shared_key) from the first line of FILE; secrets are refused in\n"
    "                     --set and --file, so that they never stand on the command line\n"
    "  --secret NAME=-    a secret from the first line of standard input (on a terminal: typed without\n"
    "                     echo); standard input gives one secret only, and none with --password -\n"
    "  --dry-run          connects and loads, prints \"NAME: old -> new\" for each setting that changes,\n"
    "                     and sends nothing\n"
    "  --fields           lists the settings (name, accepted values, secret or not, what it is); no device\n"
    "  Secrets always show as (hidden). date and time go with date_time_mode=manual, which needs the date\n"
    "  (YYYY/MM/DD). Naming any DDNS or wireless setting saves the rest of its group with the device's\n"
    "  current values. pppoe_user and pppoe_password put the device on PPPoE, ip_address and dhcp on the\n"
    "  LAN; settings are saved in the order of --fields, so with both kinds named the device uses the LAN.\n"
    "  ip_address leaves DHCP as it is: name dhcp=false for a fixed address. Nothing changing means\n"
    "  nothing is sent.\n"
    "  --smart            decides as the wizard's smart mode by the PC's network (as netenv analyses it):\n"
    "                     a PC on PPPoE puts the device on PPPoE with the account of --pppoe-user and\n"
    "                     --secret-file pppoe_password=FILE (or --secret pppoe_password=-); a PC on DHCP\n"
    "                     turns DHCP on; otherwise the device takes a free address of the PC's subnet\n"
    "                     (probed with ARP) with the PC's mask, gateway and DNS servers. Behind a router\n"
    "                     UPnP port forwarding follows what the router and the device support. Prints each\n"
    "                     decision (on stderr with --json), then the changes; settings named with --set,\n"
    "                     --file or the secret options go on top and are checked the same way. After\n"
    "                     --ddns the DDNS settings must be named with --set.\n"
    "  --ddns             answers Yes to the DDNS question (a PC with a public fixed address); else No\n"
    "  --mobile           answers Yes to the mobile question (video resolution 176x144); else No\n"
    "  --wifi-ssid SSID   answers Yes to the wireless question (a device with wireless, a PC not on PPPoE):\n"
    "                     the network SSID of the device's own site survey is chosen as the wizard's list\n"
    "                     chooses it, the device tries to join it (eight seconds, then its result; not in\n"
    "                     a dry run) and the outcome is printed; its wireless settings go into the settings\n"
    "                     applied whether it joined or not, as in the wizard. A network not in the survey\n"
    "                     or a key the wizard's key dialog refuses ends the setup before anything is sent.\n"
    "                     Without it the wireless settings stay as they are.\n"
    "  --wifi-bssid BSSID the network by its BSSID (a hidden network, named with --wifi-ssid, or two of the\n"
    "                     same name)\n"
    "  --wifi-key-file FILE\n"
    "                     the network's key (WEP key or pre-shared key) from the first line of FILE\n"
    "  --wifi-key -       the key from the first line of standard input (on a terminal: typed without echo);\n"
    "                     the key is never printed\n"
    "  --wifi-channel N   the channel (1 to 11) to join an ad-hoc network on\n"};

// Looks for --fields anywhere in argv before any parsing, so --fields works without --mac or
// --host and without opening a device.
bool AsksForFields(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--fields")
            return true;
    }
    return false;
}

// The settings model over the keeper as the CLI reads it. The model shows UPnP port forwarding as the
// router allows it (the wizard's PC analysis); the CLI has no such analysis and shows the device's own
// setting instead.
std::unique_ptr<DataProvider> ProviderOver(CServerKeeper& keeper, IUserPrompter& prompter) {
    return std::make_unique<DataProvider>(keeper, keeper.Settings().upnpEnabled, prompter);
}

// Prints every refusal, not only the first, with "?" where a refusal has no field entry. It
// returns 1 before any session write.
int Refuse(const std::vector<SetupRefusal>& refusals) {
    for (const SetupRefusal& refusal : refusals)
        std::fprintf(stderr, "setrova-cli setup: %s: %s: %s\n", refusal.entry ? refusal.entry->cliName : "?",
                     refusal.caption.c_str(), refusal.message.c_str());
    return 1;
}

// Every save in order; the first one the keeper refuses is reported and ends the setup before the apply
// (what was queued is never sent).
bool SaveAll(const CSetupPlan& plan, IDataProvider& provider, int* status) {
    // Writes through the provider in the plan's order, which is the order of --fields. That order
    // decides which setting wins when both PPPoE and LAN settings are named.
    for (const SetupSave& save : plan.saves()) {
        // A nonzero result is a refusal. Its status comes from ReportKeeperFailure and is handed
        // back to the caller through *status.
        if (const int32_t result = provider.SetField(save.field, save.text)) {
            const std::string what = SetupSave_Label(save) + ": not accepted, nothing sent to the device";
            *status = ReportKeeperFailure(kSetup.name, what.c_str(), result);
            return false;
        }
    }
    return true;
}

// A secret's value is never printed, only its name. For any other setting, the value printed as
// shown by the device is the one held in change.before.
void ReportNotShown(const std::vector<SetupChange>& missing) {
    for (const SetupChange& change : missing) {
        if (change.entry->secret) {
            std::fprintf(stderr, "setrova-cli setup: %s: the device does not show the value set after its reboot\n",
                         change.entry->cliName);
        } else {
            std::fprintf(stderr, "setrova-cli setup: %s: the device shows \"%s\" after its reboot, not the value set\n",
                         change.entry->cliName,
                         TerminalText(SettingFields_CliValue(*change.entry, change.before)).c_str());
        }
    }
}

// JSON mode prints the whole outcome at once. Text mode prints the change list first, then the
// apply result and the address only when something was really applied.
void PrintOutcome(const std::vector<SetupChange>& changes, const SetupOutcome& outcome, bool json) {
    if (json) {
        SetupReport_PrintJson(changes, outcome);
        return;
    }
    SetupReport_PrintChanges(changes);
    if (outcome.dryRun || changes.empty())
        return;
    std::printf("%s\n%s\n",
                outcome.applied ? "Applying settings to the device succeeded!"
                                : "Applying settings to the device failed!",
                KeeperResultLine(outcome.result).c_str());
    if (outcome.applied)
        std::printf("address: %s port %u\n", TerminalText(outcome.ip).c_str(), outcome.httpPort);
}

// Nothing is sent: a device with a half of its new network settings could be out of reach.
int ReportNoFreeAddress(int32_t probeFailure) {
    // A probeFailure of 0 means the probes ran but found no free address, so only the closing line
    // is printed. Any other value is printed with its text and in hex.
    if (probeFailure != 0)
        std::fprintf(stderr, "setrova-cli setup: the ARP probes for a free address failed: %s (0x%08X)\n",
                     NetadminResult_Text(probeFailure), static_cast<unsigned>(probeFailure));
    std::fprintf(stderr, "setrova-cli setup: no free address for the device: nothing sent to the device\n");
    return 1;
}

} // namespace

int RunSetupCommand(int argc, char** argv) {
    // Handled before argument parsing, so no other option is checked.
    if (AsksForFields(argc, argv)) {
        SetupReport_PrintFields();
        return 0;
    }
    KeeperOptions options;
    CSetupInput input;
    CSmartSetupOptions smart;
    // The smart options are offered each argument first, and the setup input is offered it only
    // when they decline. A 0 from both leaves the argument to the keeper parser.
    const auto takeInput = [&input, &smart](int count, char** args, int* index, std::string* error) {
        const int taken = smart.TakeOption(count, args, index, &input, error);
        return taken != 0 ? taken : input.TakeOption(count, args, index, error);
    };
    bool done = false;
    if (int status = ParseKeeperArguments(kSetup, argc, argv, takeInput, &options, &done); status != 0 || done)
        return status;
    std::string error;
    // smart.Complete runs first. input.Complete is told whether smart mode is off, which is the
    // one difference between the two modes in its check.
    if (!smart.Complete(&error) || !input.Complete(!smart.smart(), &error))
        return KeeperUsageError(kSetup, error);
    std::unique_ptr<CNetworkKeeper> network;
    // The PC's network is analysed before the device is opened. With PPPoE, the missing-account
    // check therefore fails without contacting the device.
    if (smart.smart()) {
        if (int status = SmartSetup_AnalyseNetwork(kSetup.name, &network))
            return status;
        if (network->NetworkType() == kNetworkPPPoE &&
            (input.Find("pppoe_user") == nullptr || input.Find("pppoe_password") == nullptr))
            return KeeperUsageError(kSetup, "the PC reaches the Internet by PPPoE, so the device needs the PPPoE "
                                            "account: --pppoe-user USER and --secret-file pppoe_password=FILE "
                                            "(or --secret pppoe_password=-)");
    }

    CKeeperSession session;
    if (int status = session.Open(kSetup.name, options))
        return status;
    CServerKeeper& keeper = session.keeper();
    // The prompter is built with the --yes flag and no preset answer.
    CCliPrompter prompter(options.yes, std::nullopt);
    const std::unique_ptr<DataProvider> provider = ProviderOver(keeper, prompter);
    // The plan reads the device's values as they were loaded, from a copy taken now: the smart setup's
    // connection test writes what it found into the keeper's wireless record before the plan is made.
    CDecisionRecorder asLoaded(ServerKeeperSettings(keeper), prompter);
    // The plan is checked and compared against this model of the values as loaded. The separate
    // provider over the live keeper is the one SaveAll writes through.
    DataProvider loadedModel(asLoaded, keeper.Settings().upnpEnabled, prompter);
    // Without --smart these stay default: no lines, no refusal, no values to merge, and mobileView
    // off.
    SmartDecisions decisions;
    if (network) {
        decisions = SmartSetup_Decide(keeper, *network, smart, input, prompter);
        for (const std::string& line : decisions.lines)
            std::fprintf(options.json ? stderr : stdout, "%s\n", line.c_str());
        // A refused wireless key or network, or the lack of a free address, ends the setup here,
        // before any plan is made or anything is saved.
        if (decisions.wirelessRefusedStatus)
            return decisions.wirelessRefusedStatus;
        if (decisions.noFreeAddress)
            return ReportNoFreeAddress(decisions.probeFailure);
    }
    // The named settings are merged over the smart decisions, then every value is checked against
    // the rules for this device's type.
    const CSetupPlan plan(SmartSetup_WithNamed(decisions.values, input.values()), loadedModel);
    if (const auto refusals = plan.Check(FieldRules_ForDevice(FieldRules_DeviceOf(keeper))); !refusals.empty())
        return Refuse(refusals);

    const std::vector<SetupChange> changes = plan.Changes();
    SetupOutcome outcome;
    outcome.dryRun = input.dryRun();
    outcome.ip = keeper.IpText();
    outcome.httpPort = keeper.HttpPort();
    // The mobile view counts as a change on its own, because it reaches the device through
    // SetMobileView and not through a save in the plan.
    const bool nothingChanges = changes.empty() && !decisions.mobileView;
    // A dry run returns 0 even when there are changes. outcome.applied stays false, so text mode
    // prints only the change list.
    if (input.dryRun() || nothingChanges) {
        if (nothingChanges && !options.json)
            std::printf("nothing changes: nothing sent to the device\n");
        PrintOutcome(changes, outcome, options.json);
        return 0;
    }

    int status = 0;
    // Every save must be accepted before the mobile view is set and Apply runs. A refused save
    // returns before the apply, so nothing is sent.
    if (!SaveAll(plan, *provider, &status))
        return status;
    keeper.SetMobileView(decisions.mobileView);
    {
        // The progress line lives only for the Apply call inside this block, so it ends before the
        // outcome is printed.
        const CProgressLine progress("applying the settings; waiting for the device to come back");
        outcome.result = keeper.Apply();
    }
    outcome.applied = outcome.result == 0;
    std::vector<SetupChange> missing;
    if (outcome.applied) {
        // The address and port are read again after Apply, because the device may come back at a
        // new address.
        outcome.ip = keeper.IpText();
        outcome.httpPort = keeper.HttpPort();
        // A fresh provider over the reloaded keeper is compared with the plan. Any setting it does
        // not show marks the outcome unverified.
        missing = plan.NotShownAfterReload(*ProviderOver(keeper, prompter));
        outcome.verified = missing.empty();
    }
    PrintOutcome(changes, outcome, options.json);
    // The outcome is printed before the failure report, so a failed apply still lists the changes
    // that were attempted.
    if (!outcome.applied)
        return ReportKeeperFailure(kSetup.name, "applying the settings failed", outcome.result);
    ReportNotShown(missing);
    // An apply that succeeded still exits with 1 when the reload did not show every setting made.
    return outcome.verified ? 0 : 1;
}

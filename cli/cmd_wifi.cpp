// setrova-cli wifi: the wireless steps of the wizard's smart wireless page, headless. survey lists the
// networks the device can see, channels the radio channels of its region, and test has the device try to
// join one network with its key, as the page's connection test does. The key comes from a file or standard
// input, never from the command line, and is never printed.
#include <cstdio>
#include <string>
#include <vector>

#include "base/os_result.h"
#include "cli/commands.h"
#include "cli/json_text.h"
#include "cli/keeper_session.h"
#include "cli/route_source.h"
#include "cli/terminal_text.h"
#include "cli/wifi_choice.h"
#include "cli/wifi_network_options.h"
#include "settings/access_point_choice.h"
#include "settings/site_survey.h"

namespace {

// The command's name, which prefixes its error reports, and its usage text.
const KeeperCommand kWifi = {
    "wifi",
    "usage: setrova-cli wifi survey|channels  --mac MAC | --host HOST  [--json] [--yes] [--seconds S]\n"
    "                        [connection options]\n"
    "       setrova-cli wifi test  --mac MAC | --host HOST  --ssid SSID [--bssid BSSID]\n"
    "                        [--key-file FILE | --key -] [--channel N] [--pc-address A] [--json] ...\n"
    "  survey    lists the networks the device can see (its site survey), as the wizard's list shows them\n"
    "  channels  the radio channels the device may use: from the device, else from its regulatory domain\n"
    "  test      has the device try to join the network SSID of its survey now (nothing is applied): it\n"
    "            gets eight seconds and then reports; a WEP network also tells the authentication and key\n"
    "            index that worked. Exit status 0 only when the device joined.\n"
    "  --ssid SSID        the network, by its name in the survey (or the name of a hidden one with --bssid)\n"
    "  --bssid BSSID      the network by its BSSID, for a hidden network or two of the same name\n"
    "  --key-file FILE    the network's key (WEP key or pre-shared key) from the first line of FILE\n"
    "  --key -            the key from the first line of standard input (on a terminal: typed without echo)\n"
    "  --channel N        the channel (1 to 11) to join an ad-hoc network on\n"
    "  --pc-address A     the PC's address the device is told; default: this PC's address towards it\n"};

// kNone until an action word is read. Only one action is allowed.
enum class WifiAction { kNone, kSurvey, kChannels, kTest };

struct WifiOptions {
    WifiAction action = WifiAction::kNone;
    std::string pcAddress;
    CWifiNetworkOptions network{"--"};
};

// Returns 1 when the word is taken, or -1 with *error set.
int TakeAction(const std::string& word, WifiOptions* options, std::string* error) {
    const struct {
        const char* word;
        WifiAction action;
    } kActions[] = {
        {"survey", WifiAction::kSurvey}, {"channels", WifiAction::kChannels}, {"test", WifiAction::kTest}};
    for (const auto& entry : kActions) {
        // A known word is taken only while no action is set: "survey test" fails on "test" with
        // the "only" message.
        if (word == entry.word && options->action == WifiAction::kNone) {
            options->action = entry.action;
            return 1;
        }
    }
    *error = options->action != WifiAction::kNone ? "name one of survey, channels, test only"
                                                  : "the action is one of survey, channels, test";
    return -1;
}

// Called for each argument that the shared keeper parser does not take itself.
int TakeOption(int argc, char** argv, int* index, WifiOptions* options, std::string* error) {
    const std::string name = argv[*index];
    // rfind at position 0 is a prefix test: anything not starting with '-' is read as the action
    // word.
    if (name.rfind("-", 0) != 0)
        return TakeAction(name, options, error);
    if (name == "--pc-address") {
        if (*index + 1 >= argc) {
            *error = name + " needs a value";
            return -1;
        }
        options->pcAddress = argv[++*index];
        return 1;
    }
    // Everything else goes to the network options (--ssid, --bssid, the key, --channel).
    return options->network.TakeOption(argc, argv, index, [] { return true; }, error);
}

int Survey(CServerKeeper& keeper, bool json) {
    std::string reply;
    const int32_t result = keeper.SiteSurvey(&reply);
    if (result)
        return ReportKeeperFailure(kWifi.name, "the site survey failed", result);
    // The reply is parsed by SiteSurvey_Read; only a failed survey ends the command early.
    const std::vector<SurveyAccessPoint> list = SiteSurvey_Read(reply);
    if (json) {
        std::printf("{\"access_points\": [");
        const char* separator = "";
        for (const SurveyAccessPoint& ap : list) {
            std::printf("%s{\"number\": %s, \"ssid\": %s, \"mode\": %s, \"bssid\": %s, \"channel\": %s, "
                        "\"encryption\": %s, \"algorithm\": %s, \"code\": %s, \"signal\": %s}",
                        separator, JsonString(ap.number).c_str(), JsonString(ap.ssid).c_str(),
                        JsonString(SiteSurvey_ModeWord(ap)).c_str(), JsonString(ap.bssid).c_str(),
                        JsonString(ap.channel).c_str(), JsonString(SiteSurvey_EncryptionWord(ap)).c_str(),
                        JsonString(SiteSurvey_AlgorithmWord(ap)).c_str(),
                        JsonString(ap.encryptionCode).c_str(), JsonString(ap.signal).c_str());
            separator = ", ";
        }
        // result is 0 here; it is still printed through KeeperResultJson so the object has the
        // same shape as the command's other JSON.
        std::printf("], %s}\n", KeeperResultJson(result).c_str());
        return 0;
    }
    std::printf("%-3s %-32s %-15s %-17s %-7s %-10s %-6s %s\n", "No", "SSID", "Mode", "BSSID", "Channel",
                "Encryption", "Signal", "Algorithm");
    for (const SurveyAccessPoint& ap : list) {
        // Device texts pass through TerminalText; the mode, encryption and algorithm words are
        // printed as given. An empty SSID reads "(hidden)".
        std::printf("%-3s %-32s %-15s %-17s %-7s %-10s %-6s %s\n", TerminalText(ap.number).c_str(),
                    TerminalText(ap.ssid.empty() ? "(hidden)" : ap.ssid).c_str(), SiteSurvey_ModeWord(ap),
                    TerminalText(ap.bssid).c_str(), TerminalText(ap.channel).c_str(),
                    SiteSurvey_EncryptionWord(ap), (TerminalText(ap.signal) + "%").c_str(),
                    SiteSurvey_AlgorithmWord(ap));
    }
    return 0;
}

int Channels(CServerKeeper& keeper, bool json) {
    uint32_t first = 0, last = 0;
    keeper.GetChannelRange(&first, &last);
    const int32_t region = keeper.ChannelRegion();
    // The range either came from the device itself or was derived from a region number, which is
    // printed only in the second case.
    const bool fromDevice = region == kChannelRegionFromDevice;
    if (json) {
        std::printf("{\"first\": %u, \"last\": %u, \"source\": %s, \"region\": %s}\n", first, last,
                    fromDevice ? "\"device\"" : "\"region\"",
                    fromDevice ? "null" : std::to_string(region).c_str());
    } else if (fromDevice) {
        std::printf("channels: %u-%u (from the device)\n", first, last);
    } else {
        std::printf("channels: %u-%u (region %d)\n", first, last, region);
    }
    return 0;
}

void PrintTestOutcome(const std::string& ssid, int32_t result, const TWirelessConfig& tested,
                      const TWirelessConfig& found, bool json) {
    const bool joined = result == 0;
    // The key details are shown only for a tested config with encryption 1 that joined; the usage
    // text calls this case WEP.
    const bool wep = tested.encryption == 1 && joined;
    // 2 reads Shared and 1 reads Open. Any other value gives an empty text, which leaves the
    // authentication out.
    const char* authentication = found.authentication == 2   ? "Shared"
                                 : found.authentication == 1 ? "Open"
                                                             : "";
    if (json) {
        std::printf("{\"ssid\": %s, \"joined\": %s, \"authentication\": %s, \"key_index\": %s, %s}\n",
                    JsonString(ssid).c_str(), JsonBool(joined),
                    wep && *authentication ? JsonString(authentication).c_str() : "null",
                    wep && found.defaultKey ? std::to_string(found.defaultKey).c_str() : "null",
                    KeeperResultJson(result).c_str());
        return;
    }
    std::printf("%s: %s\n", TerminalText(ssid).c_str(),
                joined ? "the device joined the network" : "the device could not join the network");
    if (wep && *authentication)
        std::printf("authentication: %s\n", authentication);
    if (wep && found.defaultKey)
        std::printf("key index: %u\n", found.defaultKey);
    std::printf("%s\n", KeeperResultLine(result).c_str());
}

int Test(CServerKeeper& keeper, const WifiOptions& options, bool json) {
    AccessPointChoice choice;
    // WifiChoice_Choose picks the network from the options; a nonzero status from it is the exit
    // status.
    if (int status = WifiChoice_Choose(kWifi.name, keeper, options.network, &choice))
        return status;
    std::string pcAddress = options.pcAddress;
    // With no --pc-address, the PC's address is the one its route to the device would use.
    if (pcAddress.empty() && !RouteSource_AddressTowards(keeper.IpText(), &pcAddress)) {
        std::fprintf(stderr,
                     "setrova-cli wifi: no route to the device; name the PC's address with --pc-address\n");
        return 1;
    }
    const int32_t result = keeper.TestWirelessConnection(choice.config, pcAddress);
    // OS_FAIL means the test ran and the device did not join, so it is reported as an outcome with
    // exit status 1. Any other nonzero code means the test never started.
    if (result != 0 && result != OS_FAIL)
        return ReportKeeperFailure(kWifi.name, "the connection test could not start", result);
    // The authentication and key index that worked are read from the keeper's wireless settings
    // after the test.
    PrintTestOutcome(choice.ssid, result, choice.config, keeper.Settings().wirelessConfig, json);
    return result == 0 ? 0 : 1;
}

} // namespace

int RunWifiCommand(int argc, char** argv) {
    KeeperOptions options;
    WifiOptions wifi;
    // Hands the arguments the shared parser does not know to TakeOption, which fills wifi.
    const auto takeOwn = [&wifi](int count, char** args, int* index, std::string* error) {
        return TakeOption(count, args, index, &wifi, error);
    };
    bool done = false;
    if (int status = ParseKeeperArguments(kWifi, argc, argv, takeOwn, &options, &done); status != 0 || done)
        return status;
    if (wifi.action == WifiAction::kNone)
        return KeeperUsageError(kWifi, "name the action: survey, channels or test");
    // Only test needs a network; survey and channels ignore --ssid and --bssid.
    if (wifi.action == WifiAction::kTest && !wifi.network.named())
        return KeeperUsageError(kWifi, "name the network with --ssid (or --bssid)");

    CKeeperSession session;
    // A nonzero status from Open ends the command with that status.
    if (int status = session.Open(kWifi.name, options))
        return status;
    switch (wifi.action) {
    case WifiAction::kSurvey:
        return Survey(session.keeper(), options.json);
    case WifiAction::kChannels:
        return Channels(session.keeper(), options.json);
    // Only kTest reaches here, because kNone was refused after parsing.
    default:
        return Test(session.keeper(), wifi, options.json);
    }
}

#include "cli/smart_wireless.h"

#include <iterator>

#include "base/os_result.h"
#include "cli/keeper_session.h"
#include "cli/terminal_text.h"
#include "cli/wifi_choice.h"

namespace {

// After a WEP join the keeper's record holds what the device found (CServerKeeper::TestWirelessConnection):
// the authentication, the key index, and the tested key in all four places. The record handed on takes them,
// so that the apply writes them rather than the loaded ones.
TWirelessConfig WithTestFindings(TWirelessConfig record, const TWirelessConfig& found) {
    if (record.encryption != kWirelessEncryptionWep)
        return record;
    record.authentication = found.authentication;
    record.defaultKey = found.defaultKey;
    for (size_t key = 0; key < std::size(record.keys); ++key)
        record.keys[key] = found.keys[key];
    return record;
}

std::string Outcome(int32_t result) {
    if (result == 0)
        return "the device joined the network; after the apply its Ethernet cable may be unplugged";
    const std::string notJoined =
        result == OS_FAIL ? std::string("the device could not join the network")
                          : "the connection test could not start (" + KeeperResultLine(result) + ")";
    return notJoined + "; its settings are applied all the same, and the device keeps its Ethernet cable";
}

} // namespace

SmartWirelessStep SmartWireless_Run(CServerKeeper& keeper, const CWifiNetworkOptions& network,
                                    const std::string& pcAddress, bool dryRun, ISettingsKeeper& decisions) {
    SmartWirelessStep step;
    AccessPointChoice choice;
    if ((step.refusedStatus = WifiChoice_Choose("setup", keeper, network, &choice)))
        return step;
    const std::string name = "wireless: " + TerminalText(choice.ssid) + ": ";
    if (dryRun) {
        decisions.SetWirelessConfig(choice.config);
        step.line = name + "chosen; the connection test is not run in a dry run";
        return step;
    }
    const int32_t result = keeper.TestWirelessConnection(choice.config, pcAddress);
    decisions.SetWirelessConfig(result == 0 ? WithTestFindings(choice.config, keeper.Settings().wirelessConfig)
                                            : choice.config);
    step.line = name + Outcome(result);
    return step;
}

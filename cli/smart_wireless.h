// The wizard's smart wireless page and its Next, headless: the network that --wifi-ssid (or --wifi-bssid)
// names is chosen from the device's own site survey as the page chooses a row of its list, the user's Yes to
// the connection test is taken as given, and the record goes to the decisions' settings keeper whatever the
// test's outcome, as the page hands it to the keeper before the test: a failed test is told, and the
// settings are applied all the same. A dry run chooses but does not test (the test makes the device try the
// network).
#ifndef SETROVA_CLI_SMART_WIRELESS_H
#define SETROVA_CLI_SMART_WIRELESS_H

#include <string>

#include "cli/wifi_network_options.h"
#include "keeper/server_keeper.h"
#include "settings/settings_keeper.h"

struct SmartWirelessStep {
    std::string line;      // the outcome, one line
    int refusedStatus = 0; // no network chosen (told on stderr): the setup's exit status; nothing is sent
};

// `pcAddress`: the PC's address (dotted) that the device is told in the test, the one the network analysis
// chose.
SmartWirelessStep SmartWireless_Run(CServerKeeper& keeper, const CWifiNetworkOptions& network,
                                    const std::string& pcAddress, bool dryRun, ISettingsKeeper& decisions);

#endif

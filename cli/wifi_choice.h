// The network the options name, chosen as the wizard's smart wireless page chooses a row of its list: the
// device's site survey read into the list, the network found in it, and its record made by
// AccessPoint_Choose with the options answering the choice's questions. setrova-cli wifi test and setup
// --smart share it.
#ifndef SETROVA_CLI_WIFI_CHOICE_H
#define SETROVA_CLI_WIFI_CHOICE_H

#include "cli/wifi_network_options.h"
#include "keeper/server_keeper.h"
#include "settings/access_point_choice.h"

// 0 with *choice made; otherwise why nothing was chosen has been told on stderr as "setrova-cli <command>:
// ..." (a failed survey, no such network, a name that breaks the SSID rule, a missing or refused answer,
// WPA2 on a device without it) and the exit status is returned.
int WifiChoice_Choose(const char* command, CServerKeeper& keeper, const CWifiNetworkOptions& options,
                      AccessPointChoice* choice);

#endif

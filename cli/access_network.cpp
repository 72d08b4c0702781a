/*
 * Builds the PC's side of the access information. It optionally reads a check-IP host list from
 * the environment, then runs the network keeper's analysis and copies its network type,
 * connectivity and port-forwarding support into *network.
 */
#include "cli/access_network.h"

#include <cstdlib>
#include <string>

#include "cli/ddns_session.h"
#include "cli/smart_setup.h"

int AccessNetwork_Analyse(const KeeperCommand& command, std::unique_ptr<CNetworkKeeper>* keeper,
                          AccessNetwork* network) {
    // An unset or empty variable leaves network->checkIpHosts as it was; only a list that
    // ParseCheckIpHosts refuses stops the command, as a usage error.
    if (const char* hosts = std::getenv(kCheckIpHostsVariable); hosts != nullptr && hosts[0] != '\0') {
        std::string error;
        if (!ParseCheckIpHosts(hosts, &network->checkIpHosts, &error))
            return KeeperUsageError(command, std::string(kCheckIpHostsVariable) + ": " + error);
    }
    if (int status = SmartSetup_AnalyseNetwork(command.name, keeper))
        return status;
    network->networkCase = (*keeper)->NetworkType();
    network->internetReachable = (*keeper)->Connected();
    network->routerForwardsPorts = (*keeper)->IgdSupported();
    return 0;
}

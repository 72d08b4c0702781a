// The PC's side of the access information for setrova-cli (access-info, report): the network keeper's
// analysis, as netenv makes it, and the check-IP services named by SETROVA_CHECKIP_HOSTS.
#ifndef SETROVA_CLI_ACCESS_NETWORK_H
#define SETROVA_CLI_ACCESS_NETWORK_H

#include <memory>

#include "accessinfo/access_info_helper.h"
#include "cli/keeper_session.h"
#include "keeper/network_keeper.h"

// Fills *network from the analysis; *keeper keeps the network keeper for the command's length. 0, or the
// exit status after the failure was reported (a usage error for a malformed SETROVA_CHECKIP_HOSTS).
int AccessNetwork_Analyse(const KeeperCommand& command, std::unique_ptr<CNetworkKeeper>* keeper,
                          AccessNetwork* network);

#endif

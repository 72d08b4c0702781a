// The one interface through which the keeper makes every privileged change of the PC's network: aliases
// in 169.254.0.0/16, the neighbour entry and host route of link-local access, ARP probes and ICMP echo.
// Two implementations carry the same requests: over a socketpair to setrova-netadmin (a front end without
// the capabilities), and in-process (a front end that holds them, as tests run as root). Both run every
// request through the same checked handler (netadmin_request.h).
#ifndef SETROVA_NETADMIN_CLIENT_H
#define SETROVA_NETADMIN_CLIENT_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "netadmin/netadmin_request.h"
#include "netadmin/netadmin_result.h"
#include "platform/network_changes.h"

class NetadminClient {
  public:
    virtual ~NetadminClient() = default;
    // Carries out one request. Safe to call from several threads (calls are served one at a time).
    virtual NetadminReply Call(const NetadminRequest& request) = 0;
};

// Runs the checked handler in the calling process.
std::shared_ptr<NetadminClient> NetadminClient_InProcess();
// Starts `argv` (the helper, possibly behind a wrapper that keeps standard input) with one end of a
// socketpair as its standard input. 0 with *out set; NETADMIN_E_HELPER_UNAVAILABLE when it cannot start.
// Dropping the last reference closes the socket, after which the helper ends, and reaps it.
int32_t NetadminClient_StartHelper(const std::vector<std::string>& argv,
                                   std::shared_ptr<NetadminClient>* out);

// Whether this process holds CAP_NET_ADMIN and CAP_NET_RAW in its effective set.
bool Netadmin_HasNetworkCapabilities();
// setrova-netadmin in the folder of the running executable (the build's bin/ or the installation's).
std::string Netadmin_HelperBesideProgram();
// What a front end uses: in-process when it holds the capabilities, else the helper beside it. When the
// helper cannot start the in-process client is returned, whose changes then fail with
// PLATFORM_E_NOT_PERMITTED, as they would without any helper.
std::shared_ptr<NetadminClient> NetadminClient_ForFrontEnd();

// The requests, one call each, with the platform's argument conventions (network byte order).
int32_t Netadmin_AddAlias(NetadminClient& client, uint32_t interfaceIndex, uint32_t address, uint32_t mask,
                          uint32_t* outContext);
int32_t Netadmin_DeleteAlias(NetadminClient& client, uint32_t context, uint32_t address, uint32_t mask);
int32_t Netadmin_AddNeighbour(NetadminClient& client, uint32_t interfaceIndex, uint32_t address,
                              const uint8_t (&hardwareAddress)[6]);
int32_t Netadmin_DeleteNeighbour(NetadminClient& client, uint32_t interfaceIndex, uint32_t address);
int32_t Netadmin_AddRoute(NetadminClient& client, const PlatformRouteRow& row);
int32_t Netadmin_DeleteRoute(NetadminClient& client, const PlatformRouteRow& row);
int32_t Netadmin_ProbeArp(NetadminClient& client, uint32_t interfaceIndex, uint32_t source, uint32_t target,
                          uint32_t waitMs, uint32_t* outAnswered);
// As NetUtility_EchoProbe, for a target given as an address.
int32_t Netadmin_EchoProbe(NetadminClient& client, uint32_t timeoutMs, uint32_t target, uint32_t mode);

#endif

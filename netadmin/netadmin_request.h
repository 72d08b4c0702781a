// The fixed set of privileged requests the helper serves, and the checked handler that carries one out.
// The handler is the one code path above the transport: the helper runs it for each request it reads, and
// the in-process client (a front end that holds the capabilities itself) calls it directly.
#ifndef SETROVA_NETADMIN_REQUEST_H
#define SETROVA_NETADMIN_REQUEST_H

#include <cstdint>

enum NetadminRequestType : uint32_t {
    kNetadminAddAlias = 1,        // interfaceIndex, address, mask -> value: the alias's context
    kNetadminDeleteAlias = 2,     // interfaceIndex (the context), address, mask
    kNetadminAddNeighbour = 3,    // interfaceIndex, address, hardware
    kNetadminDeleteNeighbour = 4, // interfaceIndex, address
    kNetadminAddRoute = 5,        // interfaceIndex, address (destination), mask, nextHop, metric
    kNetadminDeleteRoute = 6,     // the same
    kNetadminProbeArp = 7,        // interfaceIndex, source, address (target), waitMs -> value: 1 answered
    kNetadminEcho = 8,            // address (target), waitMs (time-out), mode -> status: the probe's result
};

// Every field of every request; a request uses the ones its type names. Addresses in network byte order.
struct NetadminRequest {
    uint32_t type = 0;
    uint32_t interfaceIndex = 0;
    uint32_t address = 0;
    uint32_t mask = 0;
    uint32_t source = 0;
    uint32_t nextHop = 0;
    uint32_t metric = 0;
    uint32_t waitMs = 0;
    uint32_t mode = 0;
    uint8_t hardware[6] = {};
};

struct NetadminReply {
    int32_t status = 0; // 0, a NETADMIN_E_* refusal, or the result of the operation that ran
    uint32_t value = 0;
};

// Longest an ARP probe and an echo probe may wait.
constexpr uint32_t kNetadminMaxArpWaitMs = 5000;
constexpr uint32_t kNetadminMaxEchoMs = 10 * 60 * 1000;

// Checks the request against the shapes link-local access, the ARP probe and the echo probe have, and
// carries it out when it fits; a refused request changes nothing.
NetadminReply Netadmin_HandleRequest(const NetadminRequest& request);

#endif

// The checks of each privileged request, and the platform call that carries it out. Link-local access
// (keeper/link_local_access.cpp) is aliases in 169.254.0.0/16 under the program's label, the permanent
// neighbour 169.254.0.0 -> ff:ff:ff:ff:ff:ff and the host route 192.168.0.99/32 via 169.254.0.0; nothing
// else is changed.
#include <arpa/inet.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "netadmin/netadmin_request.h"
#include "netadmin/netadmin_result.h"
#include "netenv/dotted_text.h"
#include "netenv/net_utility.h"
#include "platform/arp_probe.h"
#include "platform/network_adapters.h"
#include "platform/network_changes.h"

namespace {

const uint32_t kLinkLocalNetwork = htonl(0xA9FE0000u); // 169.254.0.0
const uint32_t kLinkLocalMask = htonl(0xFFFF0000u);
const uint32_t kFactoryAddress = htonl(0xC0A80063u); // 192.168.0.99
const uint8_t kBroadcastHardware[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// An alias the keeper may add: a host of 169.254.0.0/16 (neither the network nor its broadcast), mask /16.
bool IsLinkLocalAlias(uint32_t address, uint32_t mask) {
    const uint32_t host = ntohl(address) & 0xFFFFu;
    return mask == kLinkLocalMask && (address & kLinkLocalMask) == kLinkLocalNetwork && host != 0 &&
           host != 0xFFFFu;
}

// Looks the index up by name, then reads the interface flags through a throwaway datagram socket;
// a failed name lookup, socket or ioctl each yields false.
bool IsLoopback(uint32_t interfaceIndex) {
    ifreq request{};
    if (if_indextoname(interfaceIndex, request.ifr_name) == nullptr)
        return false;
    const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const bool loopback =
        probe >= 0 && ioctl(probe, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_LOOPBACK) != 0;
    if (probe >= 0)
        close(probe);
    return loopback;
}

// Whether the interface holds `address`: an ARP probe speaks only for the PC's own addresses.
bool InterfaceHolds(uint32_t interfaceIndex, uint32_t address) {
    // Scans the platform's address table for a row that matches both index and address, and stops
    // at the first match; a failed read leaves held false.
    PlatformAddressRow* rows = nullptr;
    uint32_t count = 0;
    bool held = false;
    if (Platform_GetAddressTable(&rows, &count) == 0) {
        for (uint32_t i = 0; i < count && !held; ++i)
            held = rows[i].interfaceIndex == interfaceIndex && rows[i].address == address;
    }
    Platform_FreeAddressTable(&rows);
    return held;
}

bool IsOneHost(uint32_t address) {
    const uint32_t host = ntohl(address);
    return host != 0 && host != 0xFFFFFFFFu && (host >> 28) != 0xE; // not 224.0.0.0/4
}

int32_t AddAlias(const NetadminRequest& r, uint32_t* context) {
    if (!IsLinkLocalAlias(r.address, r.mask))
        return NETADMIN_E_NOT_LINK_LOCAL;
    // The platform writes the new alias's context through the pointer, which the dispatcher points
    // at reply.value.
    return Platform_AddIPv4Address(r.interfaceIndex, r.address, r.mask, context);
}

// The kernel's own label decides, not what the request says.
int32_t DeleteAlias(const NetadminRequest& r) {
    if (!IsLinkLocalAlias(r.address, r.mask))
        return NETADMIN_E_NOT_LINK_LOCAL;
    uint32_t own = 0;
    // A failed lookup is passed back as it is, and nothing is deleted.
    if (const int32_t result = Platform_IsOwnAlias(r.interfaceIndex, r.address, r.mask, &own))
        return result;
    if (!own)
        return NETADMIN_E_NOT_OWN_ALIAS;
    return Platform_DeleteIPv4Address(r.interfaceIndex, r.address, r.mask);
}

bool IsTheNeighbour(const NetadminRequest& r, bool withHardware) {
    return r.address == kLinkLocalNetwork && !IsLoopback(r.interfaceIndex) &&
           (!withHardware || std::memcmp(r.hardware, kBroadcastHardware, sizeof kBroadcastHardware) == 0);
}

bool IsTheRoute(const NetadminRequest& r) {
    // A mask of all ones is the same in either byte order; the interface index and metric are not
    // checked and go into the row as sent.
    return r.address == kFactoryAddress && r.mask == 0xFFFFFFFFu && r.nextHop == kLinkLocalNetwork;
}

PlatformRouteRow RouteRow(const NetadminRequest& r) {
    return PlatformRouteRow{r.address, r.mask, r.nextHop, r.interfaceIndex, PLATFORM_ROUTE_INDIRECT,
                            r.metric};
}

} // namespace

NetadminReply Netadmin_HandleRequest(const NetadminRequest& r) {
    // The reply starts with status 0 and value 0; each branch sets the status to a refusal code or
    // to the called operation's own result, unchanged.
    NetadminReply reply;
    switch (r.type) {
    case kNetadminAddAlias:
        reply.status = AddAlias(r, &reply.value);
        break;
    case kNetadminDeleteAlias:
        reply.status = DeleteAlias(r);
        break;
    case kNetadminAddNeighbour:
        reply.status = IsTheNeighbour(r, true) ? Platform_AddStaticNeighbour(r.interfaceIndex, r.address,
                                                                             r.hardware, sizeof r.hardware)
                                               : NETADMIN_E_OTHER_NEIGHBOUR;
        break;
    case kNetadminDeleteNeighbour:
        reply.status = IsTheNeighbour(r, false) ? Platform_DeleteNeighbour(r.interfaceIndex, r.address)
                                                : NETADMIN_E_OTHER_NEIGHBOUR;
        break;
    case kNetadminAddRoute:
    // Add and delete share one check and one row, so a route is removed with the same fields that
    // added it; only the platform call differs.
    case kNetadminDeleteRoute: {
        if (!IsTheRoute(r)) {
            reply.status = NETADMIN_E_OTHER_ROUTE;
            break;
        }
        const PlatformRouteRow row = RouteRow(r);
        reply.status = r.type == kNetadminAddRoute ? Platform_AddRoute(&row) : Platform_DeleteRoute(&row);
        break;
    }
    case kNetadminProbeArp:
        // The wait bound is tested first, so a request over 5000 ms is refused without reading the
        // address table; on success reply.value receives the probe's answer flag.
        reply.status = r.waitMs <= kNetadminMaxArpWaitMs && InterfaceHolds(r.interfaceIndex, r.source)
                           ? Platform_ProbeArp(r.interfaceIndex, r.source, r.address, r.waitMs, &reply.value)
                           : NETADMIN_E_PROBE_REFUSED;
        break;
    case kNetadminEcho:
        // The time-out may be up to 600000 ms, ten minutes; only the two listed modes pass, and
        // the target reaches the echo probe as dotted text.
        reply.status =
            IsOneHost(r.address) && r.waitMs <= kNetadminMaxEchoMs &&
                    (r.mode == NETUTILITY_ECHO_UNTIL_ANSWER || r.mode == NETUTILITY_ECHO_UNTIL_SILENT)
                ? NetUtility_EchoProbe(r.waitMs, DottedText(r.address).c_str(), r.mode)
                : NETADMIN_E_ECHO_REFUSED;
        break;
    default:
        reply.status = NETADMIN_E_UNKNOWN_REQUEST;
        break;
    }
    return reply;
}

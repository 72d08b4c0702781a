/* Changes to the PC's network that the program makes for as long as it runs: alias addresses, static
 * neighbour (ARP) entries and host routes, all through rtnetlink. Each needs CAP_NET_ADMIN; without it the
 * change fails with PLATFORM_E_NOT_PERMITTED and nothing is changed. The queries beside them (the route
 * table, the number of interface addresses) need no privilege.
 *
 * Results: 0, OS_E_BAD_ARGUMENT, OS_E_OUT_OF_MEMORY (base/os_result.h) or a code of
 * platform_result.h. */
#ifndef SETROVA_PLATFORM_NETWORK_CHANGES_H
#define SETROVA_PLATFORM_NETWORK_CHANGES_H

#include <stdint.h>

#include "platform/platform_result.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Adds `address` with `mask` (network byte order) to the interface, under a label of its own
 * ("<interface name>:ll", shortened to fit) so that `ip address` shows it as the program's alias.
 * *outContext receives what deleting exactly this address needs besides address and mask: the interface
 * index, as in PlatformIPv4Address.context. PLATFORM_E_EXISTS when the interface already holds it. */
int32_t Platform_AddIPv4Address(uint32_t interfaceIndex, uint32_t address, uint32_t mask, uint32_t* outContext);
/* Deletes exactly that address (address, mask and context as the add or the adapter table gave them). */
int32_t Platform_DeleteIPv4Address(uint32_t context, uint32_t address, uint32_t mask);
/* Whether the interface `context` holds `address` with `mask` under the label Platform_AddIPv4Address gives
 * the program's aliases, as the kernel's address table says (no privilege needed). 0 with *outOwn 1 or 0;
 * PLATFORM_E_NOT_FOUND when the interface holds no such address; PLATFORM_E_NETLINK. */
int32_t Platform_IsOwnAlias(uint32_t context, uint32_t address, uint32_t mask, uint32_t* outOwn);

/* A permanent neighbour entry: `address` (network byte order) is at `hardwareAddress` on the interface; an
 * entry the kernel already had for it is replaced. */
int32_t Platform_AddStaticNeighbour(uint32_t interfaceIndex, uint32_t address, const uint8_t* hardwareAddress,
                                    uint32_t hardwareAddressLength);
int32_t Platform_DeleteNeighbour(uint32_t interfaceIndex, uint32_t address);

#define PLATFORM_ROUTE_DIRECT 3   /* the destination is on the link: no next hop */
#define PLATFORM_ROUTE_INDIRECT 4 /* through a next hop */

/* One IPv4 unicast route of the main table. */
typedef struct PlatformRouteRow {
    uint32_t destination;    /* network byte order */
    uint32_t mask;           /* network byte order */
    uint32_t nextHop;        /* network byte order, 0 for a direct route */
    uint32_t interfaceIndex; /* of the (first) next hop */
    uint32_t type;           /* PLATFORM_ROUTE_DIRECT or PLATFORM_ROUTE_INDIRECT */
    uint32_t metric;         /* the route's priority */
} PlatformRouteRow;

/* The main table's IPv4 unicast routes in the kernel's dump order, into *outRows (the caller frees them
 * with Platform_FreeRouteTable, which clears the pointer). 0, PLATFORM_E_NETLINK, OS_E_OUT_OF_MEMORY. */
int32_t Platform_GetRouteTable(PlatformRouteRow** outRows, uint32_t* outCount);
int32_t Platform_FreeRouteTable(PlatformRouteRow** rows);

/* Creates, or deletes, the route the row describes in the main table (destination, mask, next hop,
 * interface and metric; the type follows from the next hop). A route through a next hop needs that next
 * hop to be on the interface's link. */
int32_t Platform_AddRoute(const PlatformRouteRow* row);
int32_t Platform_DeleteRoute(const PlatformRouteRow* row);

/* The number of IPv4 addresses the system holds on all interfaces, as the interface list reports it.
 * PLATFORM_E_TOO_MANY when there are more than `capacity`; PLATFORM_E_NETLINK when unreadable. */
int32_t Platform_CountInterfaceAddresses(uint32_t capacity, uint32_t* outCount);

#ifdef __cplusplus
}
#endif

#endif

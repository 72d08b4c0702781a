// The main table's IPv4 routes as rows, and host routes created and deleted from such a row.
#include <linux/rtnetlink.h>
#include <netlink/route/nexthop.h>
#include <netlink/route/route.h>

#include <cstdlib>

#include "base/os_result.h"
#include "platform/netlink_change.h"
#include "platform/netlink_ipv4.h"
#include "platform/netlink_table.h"
#include "platform/network_changes.h"

namespace {

// Turns one netlink route into a row, or returns false for a route to leave out: one outside the
// main table, not unicast, without a next hop or without a destination. Only the first next hop is
// read, so a route with several hops is reported by its first.
bool ReadRow(rtnl_route* route, PlatformRouteRow* row) {
    if (rtnl_route_get_table(route) != RT_TABLE_MAIN || rtnl_route_get_type(route) != RTN_UNICAST ||
        rtnl_route_get_nnexthops(route) < 1)
        return false;
    nl_addr* destination = rtnl_route_get_dst(route);
    if (destination == nullptr)
        return false;
    *row = PlatformRouteRow{};
    // The row is zeroed just before, so a default route (prefix length 0) skips this address read
    // and keeps destination 0.
    if (nl_addr_get_prefixlen(destination) > 0 && !platform::IPv4FromNetlink(destination, &row->destination))
        return false;
    row->mask = platform::MaskFromPrefixLength(nl_addr_get_prefixlen(destination));
    rtnl_nexthop* hop = rtnl_route_nexthop_n(route, 0);
    row->interfaceIndex = static_cast<uint32_t>(rtnl_route_nh_get_ifindex(hop));
    // A gateway that reads as IPv4 makes the route indirect; any other hop makes it direct.
    row->type = platform::IPv4FromNetlink(rtnl_route_nh_get_gateway(hop), &row->nextHop)
                    ? PLATFORM_ROUTE_INDIRECT
                    : PLATFORM_ROUTE_DIRECT;
    row->metric = rtnl_route_get_priority(route);
    return true;
}

// The route object both changes send; nullptr when out of memory or for a mask with holes.
rtnl_route* NewRoute(const PlatformRouteRow& row) {
    // Checked before anything is allocated. ChangeRoute repeats this test to tell a holed mask
    // from a failed allocation, since both give nullptr.
    if (platform::PrefixLengthOfMask(row.mask) < 0)
        return nullptr;
    rtnl_route* route = rtnl_route_alloc();
    rtnl_nexthop* hop = rtnl_route_nh_alloc();
    nl_addr* destination = platform::NetlinkIPv4(row.destination, row.mask);
    nl_addr* gateway = row.nextHop ? platform::NetlinkIPv4(row.nextHop, 0xFFFFFFFFu) : nullptr;
    // The hop is freed by hand here because no route owns it yet.
    if (route == nullptr || hop == nullptr || destination == nullptr || (row.nextHop && gateway == nullptr)) {
        rtnl_route_put(route);
        if (hop)
            rtnl_route_nh_free(hop);
        nl_addr_put(destination);
        nl_addr_put(gateway);
        return nullptr;
    }
    rtnl_route_set_family(route, AF_INET);
    rtnl_route_set_table(route, RT_TABLE_MAIN);
    rtnl_route_set_type(route, RTN_UNICAST);
    rtnl_route_set_protocol(route, RTPROT_STATIC);
    rtnl_route_set_scope(route, row.nextHop ? RT_SCOPE_UNIVERSE : RT_SCOPE_LINK);
    rtnl_route_set_priority(route, row.metric);
    rtnl_route_set_dst(route, destination);
    // The route keeps its own reference to the address, so the local one is dropped.
    nl_addr_put(destination);
    rtnl_route_nh_set_ifindex(hop, static_cast<int>(row.interfaceIndex));
    if (gateway) {
        rtnl_route_nh_set_gateway(hop, gateway);
        nl_addr_put(gateway);
    }
    rtnl_route_add_nexthop(route, hop); // the route owns the hop from here on
    return route;
}

// NLM_F_EXCL makes adding a route that already exists fail instead of replacing it; a delete
// passes no flags.
int32_t ChangeRoute(const PlatformRouteRow* row, bool add) {
    if (row == nullptr)
        return OS_E_BAD_ARGUMENT;
    rtnl_route* route = NewRoute(*row);
    if (route == nullptr)
        return platform::PrefixLengthOfMask(row->mask) < 0 ? OS_E_BAD_ARGUMENT : OS_E_OUT_OF_MEMORY;
    const int32_t result = platform::RunNetlinkChange([route, add](nl_sock* socket) {
        return add ? rtnl_route_add(socket, route, NLM_F_EXCL) : rtnl_route_delete(socket, route, 0);
    });
    // The lambda holds the raw pointer, so the route is released only after RunNetlinkChange has
    // returned, whatever its result.
    rtnl_route_put(route);
    return result;
}

} // namespace

int32_t Platform_GetRouteTable(PlatformRouteRow** outRows, uint32_t* outCount) {
    if (outRows == nullptr || outCount == nullptr)
        return OS_E_BAD_ARGUMENT;
    // ReadRow decides, for each route object, whether it becomes a row.
    return platform::ReadRows<rtnl_route>(platform::NetlinkTableKind::kRoutes, ReadRow, outRows, outCount);
}

int32_t Platform_FreeRouteTable(PlatformRouteRow** rows) {
    if (rows == nullptr)
        return OS_E_BAD_ARGUMENT;
    // Clearing the caller's pointer means a second call frees nullptr, which std::free ignores.
    std::free(*rows);
    *rows = nullptr;
    return OS_OK;
}

int32_t Platform_AddRoute(const PlatformRouteRow* row) {
    return ChangeRoute(row, true);
}

int32_t Platform_DeleteRoute(const PlatformRouteRow* row) {
    return ChangeRoute(row, false);
}

// The adapter table: every link in interface-index order with its IPv4 addresses and its first default
// gateway of the main routing table.
#include "platform/network_adapters.h"

#include <linux/rtnetlink.h>
#include <netlink/route/link.h>
#include <netlink/route/nexthop.h>
#include <netlink/route/route.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/os_result.h"
#include "platform/interface_type.h"
#include "platform/netlink_ipv4.h"
#include "platform/netlink_table.h"

namespace {

void FillFromLink(rtnl_link* link, PlatformAdapter* adapter) {
    adapter->interfaceIndex = static_cast<uint32_t>(rtnl_link_get_ifindex(link));
    // The record was calloc'ed and at most PLATFORM_ADAPTER_NAME_SIZE - 1 bytes are copied, so a
    // longer name is cut but still ends with a zero byte.
    if (const char* name = rtnl_link_get_name(link))
        std::strncpy(adapter->name, name, PLATFORM_ADAPTER_NAME_SIZE - 1);
    adapter->type = platform::InterfaceTypeFromArphrd(rtnl_link_get_arptype(link));
    // A hardware address longer than the record holds is left out (length 0) rather than cut: the length
    // must always describe bytes the record really has, and the adapter stays listed.
    nl_addr* hardware = rtnl_link_get_addr(link);
    // An Ethernet link reports 6 bytes, which are copied; a link with no address keeps length 0.
    if (hardware != nullptr && nl_addr_get_len(hardware) <= PLATFORM_MAX_HWADDR) {
        adapter->hardwareAddressLength = nl_addr_get_len(hardware);
        std::memcpy(adapter->hardwareAddress, nl_addr_get_binary_addr(hardware),
                    adapter->hardwareAddressLength);
    }
}

// Gives the adapter its IPv4 addresses in the kernel's order. A lease (an address with a lifetime) marks the
// adapter as configured by DHCP. False when out of memory.
bool FillAddresses(const platform::NetlinkTable& addresses, PlatformAdapter* adapter) {
    // Two passes over the same table: the first counts this adapter's IPv4 addresses so the array
    // fits exactly, and the second fills it, so addressCount never passes count.
    uint32_t count = 0;
    platform::IPv4AddressFacts facts{};
    addresses.ForEach<rtnl_addr>([&](rtnl_addr* address) {
        if (platform::ReadIPv4Address(address, &facts) && facts.interfaceIndex == adapter->interfaceIndex)
            ++count;
    });
    // An adapter without an IPv4 address keeps addresses nullptr and addressCount 0.
    if (count == 0)
        return true;
    adapter->addresses = static_cast<PlatformIPv4Address*>(std::calloc(count, sizeof(PlatformIPv4Address)));
    if (adapter->addresses == nullptr)
        return false;
    addresses.ForEach<rtnl_addr>([&](rtnl_addr* address) {
        if (!platform::ReadIPv4Address(address, &facts) || facts.interfaceIndex != adapter->interfaceIndex)
            return;
        PlatformIPv4Address& row = adapter->addresses[adapter->addressCount++];
        row.address = facts.address;
        row.mask = facts.mask;
        row.context = facts.interfaceIndex;
        row.permanent = facts.permanent ? 1 : 0;
        // One leased address is enough to set dhcpEnabled; permanent addresses never clear it.
        if (!facts.permanent)
            adapter->dhcpEnabled = 1;
    });
    return true;
}

bool IsMainDefaultRoute(rtnl_route* route) {
    nl_addr* destination = rtnl_route_get_dst(route);
    // Only main-table unicast routes with a /0 destination count, so a blackhole default or a
    // default in another table gives no gateway.
    return rtnl_route_get_table(route) == RT_TABLE_MAIN && rtnl_route_get_type(route) == RTN_UNICAST &&
           destination != nullptr && nl_addr_get_prefixlen(destination) == 0;
}

// Each adapter keeps the first gateway that a default route of the main table names through it.
void FillGateways(const platform::NetlinkTable& routes, PlatformAdapter* adapters, uint32_t count) {
    routes.ForEach<rtnl_route>([&](rtnl_route* route) {
        if (!IsMainDefaultRoute(route))
            return;
        // A route may list several next hops; each one with an IPv4 gateway is offered to the
        // adapter whose index it names, and hops without a gateway are skipped.
        for (int hop = 0; hop < rtnl_route_get_nnexthops(route); ++hop) {
            rtnl_nexthop* nextHop = rtnl_route_nexthop_n(route, hop);
            uint32_t gateway = 0;
            if (!platform::IPv4FromNetlink(rtnl_route_nh_get_gateway(nextHop), &gateway))
                continue;
            uint32_t index = static_cast<uint32_t>(rtnl_route_nh_get_ifindex(nextHop));
            for (uint32_t i = 0; i < count; ++i) {
                // The gateway == 0 test keeps the first match: defaults via index 2 through
                // gateways A and then B leave A on that adapter.
                if (adapters[i].interfaceIndex == index && adapters[i].gateway == 0)
                    adapters[i].gateway = gateway;
            }
        }
    });
}

} // namespace

int32_t Platform_GetAdapters(PlatformAdapter** outAdapters, uint32_t* outCount) {
    if (outAdapters == nullptr || outCount == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outAdapters = nullptr;
    *outCount = 0;
    platform::NetlinkTable links;
    platform::NetlinkTable addresses;
    platform::NetlinkTable routes;
    // The three dumps are read in order, and the first failure is returned without reading the
    // rest, with the outputs already null and 0.
    int32_t result = links.Read(platform::NetlinkTableKind::kLinks);
    if (!result)
        result = addresses.Read(platform::NetlinkTableKind::kAddresses);
    if (!result)
        result = routes.Read(platform::NetlinkTableKind::kRoutes);
    if (result)
        return result;
    const uint32_t count = links.size();
    if (count == 0)
        return OS_OK;
    auto* adapters = static_cast<PlatformAdapter*>(std::calloc(count, sizeof(PlatformAdapter)));
    if (adapters == nullptr)
        return OS_E_OUT_OF_MEMORY;
    uint32_t filled = 0;
    links.ForEach<rtnl_link>([&](rtnl_link* link) {
        // The filled < count guard keeps every write inside the array sized from links.size().
        if (filled < count)
            FillFromLink(link, &adapters[filled++]);
    });
    // Sorting puts the table in interface-index order, whatever order the links were dumped in.
    std::sort(adapters, adapters + filled, [](const PlatformAdapter& a, const PlatformAdapter& b) {
        return a.interfaceIndex < b.interfaceIndex;
    });
    for (uint32_t i = 0; i < filled; ++i) {
        if (!FillAddresses(addresses, &adapters[i])) {
            // Records not reached yet still have null addresses from calloc, so freeing all filled
            // records releases exactly what was allocated.
            Platform_FreeAdapters(&adapters, filled);
            return OS_E_OUT_OF_MEMORY;
        }
    }
    // Gateways come last and cannot fail, so nothing after this point needs cleanup.
    FillGateways(routes, adapters, filled);
    *outAdapters = adapters;
    *outCount = filled;
    return OS_OK;
}

int32_t Platform_FreeAdapters(PlatformAdapter** adapters, uint32_t count) {
    if (adapters == nullptr)
        return OS_E_BAD_ARGUMENT;
    if (*adapters != nullptr) {
        // count must be the number Platform_GetAdapters reported, since it bounds which addresses
        // arrays are freed; a null *adapters is accepted and left null.
        for (uint32_t i = 0; i < count; ++i)
            std::free((*adapters)[i].addresses);
        std::free(*adapters);
    }
    *adapters = nullptr;
    return OS_OK;
}

// Permanent neighbour (ARP) entries.
#include <linux/neighbour.h>
#include <netlink/route/neighbour.h>

#include "base/os_result.h"
#include "platform/netlink_change.h"
#include "platform/network_changes.h"

namespace {

// The entry both calls send: interface and IPv4 address; nullptr when out of memory.
rtnl_neigh* NewNeighbour(uint32_t interfaceIndex, uint32_t address) {
    // Either allocation can fail on its own, so both are given back before returning nullptr,
    // which the callers report as OS_E_OUT_OF_MEMORY.
    rtnl_neigh* object = rtnl_neigh_alloc();
    // A full mask gives prefix length 32, so the destination is one host address.
    nl_addr* destination = platform::NetlinkIPv4(address, 0xFFFFFFFFu);
    if (object == nullptr || destination == nullptr) {
        rtnl_neigh_put(object);
        nl_addr_put(destination);
        return nullptr;
    }
    rtnl_neigh_set_family(object, AF_INET);
    rtnl_neigh_set_ifindex(object, static_cast<int>(interfaceIndex));
    // The entry takes its own reference to the destination, which is why the local one is dropped
    // on the next line.
    rtnl_neigh_set_dst(object, destination);
    nl_addr_put(destination);
    return object;
}

} // namespace

int32_t Platform_AddStaticNeighbour(uint32_t interfaceIndex, uint32_t address, const uint8_t* hardwareAddress,
                                    uint32_t hardwareAddressLength) {
    // The hardware address must be 1 to 32 bytes long; a 6-byte Ethernet address passes.
    if (hardwareAddress == nullptr || hardwareAddressLength == 0 || hardwareAddressLength > 32)
        return OS_E_BAD_ARGUMENT;
    rtnl_neigh* object = NewNeighbour(interfaceIndex, address);
    // AF_LLC marks the bytes as a link-layer address; the build is skipped when the entry itself
    // could not be made.
    nl_addr* link = object ? nl_addr_build(AF_LLC, hardwareAddress, hardwareAddressLength) : nullptr;
    if (link == nullptr) {
        rtnl_neigh_put(object);
        return OS_E_OUT_OF_MEMORY;
    }
    rtnl_neigh_set_lladdr(object, link);
    nl_addr_put(link);
    // A permanent entry is never aged out or re-resolved by the kernel.
    rtnl_neigh_set_state(object, NUD_PERMANENT);
    // An entry the kernel learnt on its own (or an incomplete one) gives way to the static one.
    const int32_t result = platform::RunNetlinkChange(
        [object](nl_sock* socket) { return rtnl_neigh_add(socket, object, NLM_F_CREATE | NLM_F_REPLACE); });
    // The entry is released on every path once the change has run, whatever its result.
    rtnl_neigh_put(object);
    return result;
}

int32_t Platform_DeleteNeighbour(uint32_t interfaceIndex, uint32_t address) {
    rtnl_neigh* object = NewNeighbour(interfaceIndex, address);
    if (object == nullptr)
        return OS_E_OUT_OF_MEMORY;
    const int32_t result = platform::RunNetlinkChange(
        [object](nl_sock* socket) { return rtnl_neigh_delete(socket, object, 0); });
    rtnl_neigh_put(object);
    return result;
}

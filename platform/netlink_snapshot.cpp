// Reading the kernel's links, addresses and routes in one go.
#include "platform/netlink_snapshot.h"

#include <arpa/inet.h>
#include <linux/if_addr.h>
#include <netlink/route/addr.h>
#include <netlink/route/link.h>
#include <netlink/route/route.h>
#include <sys/socket.h>

#include <cstring>

namespace platform {

// Freed in the reverse order of Read; every member starts as nullptr, so an object whose Read
// never ran or stopped part-way holds only what was filled.
NetlinkSnapshot::~NetlinkSnapshot() {
    nl_cache_free(routes_);
    nl_cache_free(addresses_);
    nl_cache_free(links_);
    nl_socket_free(socket_);
}

bool NetlinkSnapshot::Read() {
    socket_ = nl_socket_alloc();
    if (socket_ == nullptr || nl_connect(socket_, NETLINK_ROUTE) != 0)
        return false;
    // The dumps run in order and && stops at the first failure, leaving the later caches null; the
    // route dump asks for IPv4 only, with no flags.
    return rtnl_link_alloc_cache(socket_, AF_UNSPEC, &links_) == 0 &&
           rtnl_addr_alloc_cache(socket_, &addresses_) == 0 &&
           rtnl_route_alloc_cache(socket_, AF_INET, 0, &routes_) == 0;
}

bool IPv4FromNetlink(nl_addr* address, uint32_t* outAddress) {
    // The family and the 4-byte length are checked before the copy, so exactly 4 bytes are read
    // into the caller's value.
    if (address == nullptr || nl_addr_get_family(address) != AF_INET || nl_addr_get_len(address) != 4)
        return false;
    std::memcpy(outAddress, nl_addr_get_binary_addr(address), 4);
    return true;
}

namespace {

uint32_t MaskFromPrefixLength(int prefixLength) {
    // Lengths of 0 or less and of 32 or more are handled apart because shifting 1u by 32 is
    // undefined; for 24, 1u << 8 minus 1 is 0xFF, and its complement 0xFFFFFF00 is put in network
    // order.
    if (prefixLength <= 0)
        return 0;
    if (prefixLength >= 32)
        return 0xFFFFFFFFu;
    return htonl(~((1u << (32 - prefixLength)) - 1));
}

} // namespace

bool ReadIPv4Address(nl_object* entry, IPv4AddressFacts* out) {
    auto* address = reinterpret_cast<rtnl_addr*>(entry);
    // The local address is the PC's own one; on a point-to-point link the plain address is the peer's.
    if (rtnl_addr_get_family(address) != AF_INET ||
        !IPv4FromNetlink(rtnl_addr_get_local(address), &out->address))
        return false;
    out->interfaceIndex = static_cast<uint32_t>(rtnl_addr_get_ifindex(address));
    out->mask = MaskFromPrefixLength(rtnl_addr_get_prefixlen(address));
    if (!IPv4FromNetlink(rtnl_addr_get_broadcast(address), &out->broadcast))
        out->broadcast = 0;
    out->permanent = (rtnl_addr_get_flags(address) & IFA_F_PERMANENT) != 0;
    return true;
}

} // namespace platform

// Reading IPv4 addresses out of libnl's objects.
#include "platform/netlink_ipv4.h"

#include <arpa/inet.h>
#include <linux/if_addr.h>
#include <sys/socket.h>

#include <cstring>

namespace platform {

bool IPv4FromNetlink(nl_addr* address, uint32_t* outAddress) {
    if (address == nullptr || nl_addr_get_family(address) != AF_INET || nl_addr_get_len(address) != 4)
        return false;
    std::memcpy(outAddress, nl_addr_get_binary_addr(address), 4);
    return true;
}

uint32_t MaskFromPrefixLength(int prefixLength) {
    if (prefixLength <= 0)
        return 0;
    if (prefixLength >= 32)
        return 0xFFFFFFFFu;
    return htonl(~((1u << (32 - prefixLength)) - 1));
}

bool ReadIPv4Address(rtnl_addr* address, IPv4AddressFacts* out) {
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

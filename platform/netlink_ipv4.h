// IPv4 addresses and masks as the program keeps them (network byte order), read from libnl's objects.
// Internal to the platform library.
#ifndef SETROVA_PLATFORM_NETLINK_IPV4_H
#define SETROVA_PLATFORM_NETLINK_IPV4_H

#include <netlink/addr.h>
#include <netlink/route/addr.h>

#include <cstdint>

namespace platform {

// The IPv4 address in `address` in network byte order; false when it is not a 4-byte address.
bool IPv4FromNetlink(nl_addr* address, uint32_t* outAddress);

// The mask of a prefix length, in network byte order (0 for a length of 0 or less).
uint32_t MaskFromPrefixLength(int prefixLength);

// What the program needs of one IPv4 address of the address table. Network byte order.
struct IPv4AddressFacts {
    uint32_t interfaceIndex;
    uint32_t address;
    uint32_t mask;
    uint32_t broadcast; // 0 when the address has none
    bool permanent;     // configured without a lifetime, as opposed to a lease
};

// The facts of an entry of the address table; false for an entry that is not IPv4.
bool ReadIPv4Address(rtnl_addr* address, IPv4AddressFacts* out);

} // namespace platform

#endif

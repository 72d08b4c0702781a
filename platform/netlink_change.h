// One change sent to the kernel over rtnetlink, with the kernel's answer turned into the platform's codes.
// Internal to the platform library.
#ifndef SETROVA_PLATFORM_NETLINK_CHANGE_H
#define SETROVA_PLATFORM_NETLINK_CHANGE_H

#include <netlink/addr.h>
#include <netlink/socket.h>

#include <cstdint>
#include <functional>

namespace platform {

// Connects a routing socket, runs `change` on it (which returns libnl's 0 or negative error) and maps the
// outcome to 0 or a PLATFORM_E_* code.
int32_t RunNetlinkChange(const std::function<int(nl_sock*)>& change);

// The code for a libnl result (0 or a negative NLE_* value).
int32_t ResultFromNetlink(int netlinkResult);

// A libnl IPv4 address of `address` (network byte order) with the prefix length of `mask`; nullptr when out
// of memory. The caller drops it with nl_addr_put.
nl_addr* NetlinkIPv4(uint32_t address, uint32_t mask);

// The prefix length of a contiguous mask (network byte order), or -1 when the mask has holes.
int PrefixLengthOfMask(uint32_t mask);

} // namespace platform

#endif

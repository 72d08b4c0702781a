// Sending one change over rtnetlink and reading the kernel's verdict.
#include "platform/netlink_change.h"

#include <arpa/inet.h>
#include <netlink/errno.h>
#include <sys/socket.h>

#include "platform/network_changes.h"

namespace platform {

int32_t ResultFromNetlink(int netlinkResult) {
    // libnl reports errors as negated NLE_* values, so the magnitude is matched; 0 stays success
    // and any code not listed becomes PLATFORM_E_REFUSED.
    switch (netlinkResult < 0 ? -netlinkResult : netlinkResult) {
    case 0:
        return 0;
    case NLE_PERM:
    case NLE_NOACCESS:
        return PLATFORM_E_NOT_PERMITTED;
    case NLE_NODEV:
        return PLATFORM_E_NO_DEVICE;
    case NLE_EXIST:
        return PLATFORM_E_EXISTS;
    case NLE_OBJ_NOTFOUND:
    case NLE_NOADDR:
        return PLATFORM_E_NOT_FOUND;
    case NLE_BAD_SOCK:
        return PLATFORM_E_NETLINK;
    default:
        return PLATFORM_E_REFUSED;
    }
}

int32_t RunNetlinkChange(const std::function<int(nl_sock*)>& change) {
    nl_sock* socket = nl_socket_alloc();
    if (socket == nullptr)
        return PLATFORM_E_NETLINK;
    int32_t result = PLATFORM_E_NETLINK;
    // A failed connect never runs the change and reports PLATFORM_E_NETLINK; the socket is freed
    // on both paths.
    if (nl_connect(socket, NETLINK_ROUTE) == 0)
        result = ResultFromNetlink(change(socket));
    nl_socket_free(socket);
    return result;
}

int PrefixLengthOfMask(uint32_t mask) {
    const uint32_t host = ntohl(mask);
    int length = 0;
    while (length < 32 && (host & (0x80000000u >> length)) != 0)
        ++length;
    // Every bit after the first zero must be zero too.
    if (length < 32 && (host << length) != 0)
        return -1;
    return length;
}

nl_addr* NetlinkIPv4(uint32_t address, uint32_t mask) {
    nl_addr* result = nl_addr_build(AF_INET, &address, sizeof address);
    if (result != nullptr)
        nl_addr_set_prefixlen(result, PrefixLengthOfMask(mask));
    return result;
}

} // namespace platform

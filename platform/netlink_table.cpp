// Dumping one rtnetlink table.
#include "platform/netlink_table.h"

#include <netlink/route/addr.h>
#include <netlink/route/link.h>
#include <netlink/route/route.h>
#include <netlink/socket.h>
#include <sys/socket.h>

#include "platform/platform_result.h"

namespace platform {

namespace {

int AllocateCache(nl_sock* socket, NetlinkTableKind kind, nl_cache** outCache) {
    switch (kind) {
    case NetlinkTableKind::kLinks:
        return rtnl_link_alloc_cache(socket, AF_UNSPEC, outCache);
    case NetlinkTableKind::kAddresses:
        return rtnl_addr_alloc_cache(socket, outCache);
    case NetlinkTableKind::kRoutes:
        return rtnl_route_alloc_cache(socket, AF_INET, 0, outCache);
    }
    return -1;
}

} // namespace

NetlinkTable::~NetlinkTable() {
    nl_cache_free(cache_);
}

int32_t NetlinkTable::Read(NetlinkTableKind kind) {
    nl_cache_free(cache_);
    cache_ = nullptr;
    // The filled cache keeps no reference to the socket, so the socket goes as soon as the dump is in.
    nl_sock* socket = nl_socket_alloc();
    if (socket == nullptr)
        return PLATFORM_E_NETLINK;
    int result = nl_connect(socket, NETLINK_ROUTE);
    if (result == 0)
        result = AllocateCache(socket, kind, &cache_);
    nl_socket_free(socket);
    if (result != 0) {
        nl_cache_free(cache_);
        cache_ = nullptr;
        return PLATFORM_E_NETLINK;
    }
    return 0;
}

} // namespace platform

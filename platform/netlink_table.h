// One rtnetlink table (the links, the addresses or the routes) dumped through libnl-route-3, for the
// platform's readers of the kernel's network state. Internal to the platform library.
#ifndef SETROVA_PLATFORM_NETLINK_TABLE_H
#define SETROVA_PLATFORM_NETLINK_TABLE_H

#include <netlink/cache.h>
#include <netlink/object.h>

#include <cstdint>
#include <cstdlib>

#include "base/os_result.h"

namespace platform {

enum class NetlinkTableKind {
    kLinks,     // every link (rtnl_link)
    kAddresses, // every address of every family (rtnl_addr)
    kRoutes,    // the IPv4 routes of every routing table (rtnl_route)
};

// The dump is taken by Read and freed with the object.
class NetlinkTable {
  public:
    NetlinkTable() = default;
    ~NetlinkTable();
    NetlinkTable(const NetlinkTable&) = delete;
    NetlinkTable& operator=(const NetlinkTable&) = delete;

    // Dumps the table of `kind` on a routing socket of its own. 0, or PLATFORM_E_NETLINK when rtnetlink
    // cannot be reached or the dump fails; the table is then empty.
    int32_t Read(NetlinkTableKind kind);

    uint32_t size() const { return cache_ ? static_cast<uint32_t>(nl_cache_nitems(cache_)) : 0; }

    // Calls visit(Object*) for every entry, in the kernel's dump order; Object is the libnl type of the
    // table's kind.
    template <typename Object, typename Visit> void ForEach(Visit visit) const {
        if (cache_ == nullptr)
            return;
        for (nl_object* entry = nl_cache_get_first(cache_); entry != nullptr;
             entry = nl_cache_get_next(entry))
            visit(reinterpret_cast<Object*>(entry));
    }

  private:
    nl_cache* cache_ = nullptr;
};

// A table of `kind` as a calloc'ed array of the rows that readRow(Object*, Row*) accepts, in the kernel's
// dump order, for the platform's C-style table functions: *outRows is NULL when the table is empty, and the
// caller frees it with free(). 0, PLATFORM_E_NETLINK, OS_E_OUT_OF_MEMORY.
template <typename Object, typename Row, typename ReadRow>
int32_t ReadRows(NetlinkTableKind kind, ReadRow readRow, Row** outRows, uint32_t* outCount) {
    *outRows = nullptr;
    *outCount = 0;
    NetlinkTable table;
    if (const int32_t result = table.Read(kind))
        return result;
    const uint32_t capacity = table.size();
    if (capacity == 0)
        return OS_OK;
    auto* rows = static_cast<Row*>(std::calloc(capacity, sizeof(Row)));
    if (rows == nullptr)
        return OS_E_OUT_OF_MEMORY;
    uint32_t count = 0;
    table.ForEach<Object>([&](Object* entry) {
        if (count < capacity && readRow(entry, &rows[count]))
            ++count;
    });
    *outRows = rows;
    *outCount = count;
    return OS_OK;
}

} // namespace platform

#endif

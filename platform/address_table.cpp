// The IPv4 address table: one row per address, in the order the kernel dumps them.
#include <cstdlib>

#include "base/os_result.h"
#include "platform/netlink_snapshot.h"
#include "platform/network_adapters.h"

int32_t Platform_GetAddressTable(PlatformAddressRow** outRows, uint32_t* outCount) {
    if (outRows == nullptr || outCount == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outRows = nullptr;
    *outCount = 0;
    platform::NetlinkSnapshot snapshot;
    if (!snapshot.Read())
        return PLATFORM_E_NO_ADAPTER_LIST;
    uint32_t capacity = static_cast<uint32_t>(nl_cache_nitems(snapshot.addresses()));
    if (capacity == 0)
        return OS_OK;
    auto* rows = static_cast<PlatformAddressRow*>(std::calloc(capacity, sizeof(PlatformAddressRow)));
    if (rows == nullptr)
        return OS_E_OUT_OF_MEMORY;
    uint32_t count = 0;
    platform::IPv4AddressFacts facts{};
    for (nl_object* entry = nl_cache_get_first(snapshot.addresses()); entry != nullptr && count < capacity;
         entry = nl_cache_get_next(entry)) {
        if (!platform::ReadIPv4Address(entry, &facts))
            continue;
        rows[count++] = PlatformAddressRow{facts.address, facts.mask, facts.broadcast, facts.interfaceIndex};
    }
    *outRows = rows;
    *outCount = count;
    return OS_OK;
}

int32_t Platform_FreeAddressTable(PlatformAddressRow** rows) {
    if (rows == nullptr)
        return OS_E_BAD_ARGUMENT;
    std::free(*rows);
    *rows = nullptr;
    return OS_OK;
}

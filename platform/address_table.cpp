// The IPv4 address table: one row per address, in the order the kernel dumps them.
#include <cstdlib>

#include "base/os_result.h"
#include "platform/netlink_ipv4.h"
#include "platform/netlink_table.h"
#include "platform/network_adapters.h"

int32_t Platform_GetAddressTable(PlatformAddressRow** outRows, uint32_t* outCount) {
    if (outRows == nullptr || outCount == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outRows = nullptr;
    *outCount = 0;
    platform::NetlinkTable addresses;
    const int32_t result = addresses.Read(platform::NetlinkTableKind::kAddresses);
    if (result)
        return result;
    const uint32_t capacity = addresses.size();
    if (capacity == 0)
        return OS_OK;
    auto* rows = static_cast<PlatformAddressRow*>(std::calloc(capacity, sizeof(PlatformAddressRow)));
    if (rows == nullptr)
        return OS_E_OUT_OF_MEMORY;
    uint32_t count = 0;
    addresses.ForEach<rtnl_addr>([&](rtnl_addr* address) {
        platform::IPv4AddressFacts facts{};
        if (count < capacity && platform::ReadIPv4Address(address, &facts))
            rows[count++] =
                PlatformAddressRow{facts.address, facts.mask, facts.broadcast, facts.interfaceIndex};
    });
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

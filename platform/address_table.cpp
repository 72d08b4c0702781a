// The IPv4 address table: one row per address, in the order the kernel dumps them.
#include <cstdlib>

#include "base/os_result.h"
#include "platform/netlink_ipv4.h"
#include "platform/netlink_table.h"
#include "platform/network_adapters.h"

int32_t Platform_GetAddressTable(PlatformAddressRow** outRows, uint32_t* outCount) {
    if (outRows == nullptr || outCount == nullptr)
        return OS_E_BAD_ARGUMENT;
    // The row builder returns false when ReadIPv4Address rejects an entry, leaving the row
    // unfilled. Otherwise it copies the fields in PlatformAddressRow's order: address, mask,
    // broadcast, interface index.
    return platform::ReadRows<rtnl_addr>(
        platform::NetlinkTableKind::kAddresses,
        [](rtnl_addr* address, PlatformAddressRow* row) {
            platform::IPv4AddressFacts facts{};
            if (!platform::ReadIPv4Address(address, &facts))
                return false;
            *row = PlatformAddressRow{facts.address, facts.mask, facts.broadcast, facts.interfaceIndex};
            return true;
        },
        outRows, outCount);
}

int32_t Platform_FreeAddressTable(PlatformAddressRow** rows) {
    if (rows == nullptr)
        return OS_E_BAD_ARGUMENT;
    // free accepts null. Nulling the caller's pointer afterwards makes a second call harmless.
    std::free(*rows);
    *rows = nullptr;
    return OS_OK;
}

// The adapter table: one record per adapter with the addresses through which the PC reaches its networks.
#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>

#include "base/os_result.h"
#include "netenv/adapter_table_build.h"
#include "netenv/netenv_detector.h"

namespace {

uint32_t TableType(uint32_t systemType) {
    switch (systemType) {
    case PLATFORM_IFTYPE_OTHER:
        return NETENV_TYPE_OTHER;
    case PLATFORM_IFTYPE_ETHERNET:
        return NETENV_TYPE_ETHERNET;
    case PLATFORM_IFTYPE_TOKEN_RING:
        return NETENV_TYPE_TOKEN_RING;
    case PLATFORM_IFTYPE_FDDI:
        return NETENV_TYPE_FDDI;
    case PLATFORM_IFTYPE_PPP:
        return NETENV_TYPE_PPP;
    case PLATFORM_IFTYPE_LOOPBACK:
        return NETENV_TYPE_LOOPBACK;
    case PLATFORM_IFTYPE_SLIP:
        return NETENV_TYPE_SLIP;
    default:
        return NETENV_TYPE_UNKNOWN;
    }
}

void FormatAddress(uint32_t address, char (&text)[NETENV_ADDRESS_TEXT_SIZE]) {
    in_addr value{};
    value.s_addr = address;
    inet_ntop(AF_INET, &value, text, sizeof text);
}

// The adapter lists an address that reaches its gateway's subnet, a link-local one, or any address when the
// adapter has no gateway on that subnet's terms (gateway AND mask is 0).
bool IsListed(const PlatformIPv4Address& address, uint32_t gateway, bool linkLocal) {
    if (address.address == 0)
        return false;
    const uint32_t gatewayNetwork = gateway & address.mask;
    return (address.address & address.mask) == gatewayNetwork || linkLocal || gatewayNetwork == 0;
}

void FillEntry(const PlatformIPv4Address& address, NetenvAddressEntry* entry) {
    entry->address = address.address;
    FormatAddress(address.address, entry->addressText);
    entry->mask = address.mask;
    FormatAddress(address.mask, entry->maskText);
    entry->linkLocal = std::strncmp(entry->addressText, "169.254", 7) == 0 ? 1 : 0;
    entry->isPublic = NetenvDetector_IsPrivateIP(entry->addressText) ? 0 : 1;
    entry->context = address.context;
}

// A hardware address longer than the record's field (InfiniBand's are 20 bytes) names no device on a camera
// LAN and a cut one would be a wrong address: the adapter is listed without one (length 0), so that one
// such adapter never costs the PC its whole table.
void FillHardwareAddress(const PlatformAdapter& adapter, NetenvAdapter* record) {
    if (adapter.hardwareAddressLength > NETENV_HWADDR_SIZE)
        return;
    const uint32_t copied = adapter.hardwareAddressLength < NETENV_HWADDR_COPIED
                                ? adapter.hardwareAddressLength
                                : NETENV_HWADDR_COPIED;
    std::memcpy(record->hardwareAddress, adapter.hardwareAddress, copied);
    record->hardwareAddressLength = static_cast<uint8_t>(adapter.hardwareAddressLength);
}

int32_t FillRecord(const PlatformAdapter& adapter, uint32_t count, NetenvAdapter* record) {
    record->adapterCount = count;
    record->interfaceIndex = adapter.interfaceIndex;
    std::strncpy(record->name, adapter.name, sizeof record->name - 1);
    record->type = TableType(adapter.type);
    FillHardwareAddress(adapter, record);
    record->dhcpEnabled = adapter.dhcpEnabled ? 1 : 0;
    record->gateway = adapter.gateway;
    FormatAddress(adapter.gateway, record->gatewayText);

    // One entry more than the adapter holds: the network keeper appends its link-local alias there.
    record->addresses =
        static_cast<NetenvAddressEntry*>(std::calloc(adapter.addressCount + 1, sizeof(NetenvAddressEntry)));
    if (!record->addresses)
        return NETENV_E_OUT_OF_MEMORY;
    for (uint32_t i = 0; i < adapter.addressCount; ++i) {
        const PlatformIPv4Address& address = adapter.addresses[i];
        NetenvAddressEntry* entry = &record->addresses[record->addressCount];
        FillEntry(address, entry);
        if (IsListed(address, adapter.gateway, entry->linkLocal != 0))
            ++record->addressCount;
        else
            std::memset(entry, 0, sizeof *entry);
    }
    return NETENV_OK;
}

} // namespace

extern "C" int32_t NetenvAdapterTable_Build(const PlatformAdapter* adapters, uint32_t count,
                                            NetenvAdapter** outTable) {
    NetenvAdapter* table = static_cast<NetenvAdapter*>(std::calloc(count, sizeof(NetenvAdapter)));
    if (!table)
        return NETENV_E_OUT_OF_MEMORY;
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t result = FillRecord(adapters[i], count, &table[i]);
        if (result != NETENV_OK) {
            // Never hand out a half-built table: the records filled so far go with it.
            table[0].adapterCount = count;
            NetenvDetector_FreeAdapterTable(&table);
            return result;
        }
    }
    *outTable = table;
    return NETENV_OK;
}

extern "C" int32_t NetenvDetector_GetAdapterTable(NetenvAdapter** outTable, uint32_t* outCount) {
    if (!outTable || !outCount)
        return NETENV_E_NO_OUTPUT;
    PlatformAdapter* adapters = nullptr;
    uint32_t count = 0;
    int32_t result = Platform_GetAdapters(&adapters, &count);
    if (result != 0)
        return result == OS_E_OUT_OF_MEMORY ? NETENV_E_OUT_OF_MEMORY : NETENV_E_NO_ADAPTER_LIST;
    if (count == 0) {
        result = NETENV_E_NO_ADAPTER;
    } else {
        result = NetenvAdapterTable_Build(adapters, count, outTable);
        if (result == NETENV_OK)
            *outCount = count;
    }
    Platform_FreeAdapters(&adapters, count);
    return result;
}

extern "C" int32_t NetenvDetector_FreeAdapterTable(NetenvAdapter** table) {
    if (!table || !*table)
        return NETENV_OK;
    NetenvAdapter* records = *table;
    const uint32_t count = records[0].adapterCount;
    for (uint32_t i = 0; i < count; ++i)
        std::free(records[i].addresses);
    std::free(records);
    *table = nullptr;
    return NETENV_OK;
}

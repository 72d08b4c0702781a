// Alias addresses: added under a label of the program's own, deleted exactly as added, and the count of
// interface addresses with which a caller sees an addition take effect.
#include <net/if.h>
#include <netlink/route/addr.h>

#include <algorithm>
#include <string>

#include "base/os_result.h"
#include "platform/netlink_change.h"
#include "platform/netlink_ipv4.h"
#include "platform/netlink_table.h"
#include "platform/network_adapters.h"
#include "platform/network_changes.h"

namespace {

// The kernel keeps a label of at most IFNAMSIZ - 1 characters; the interface name is shortened, not the
// suffix, so that the label still says whose address it is.
std::string AliasLabel(const char* interfaceName) {
    // On Linux IFNAMSIZ is 16, so at most 15 - 3 = 12 characters of the name are kept:
    // "enp0s31f6abcdef" becomes "enp0s31f6abc:ll".
    static const std::string kSuffix = ":ll";
    std::string name(interfaceName);
    // The resize only shortens; a name within the limit is kept whole.
    name.resize(std::min(name.size(), static_cast<size_t>(IFNAMSIZ - 1) - kSuffix.size()));
    return name + kSuffix;
}

// Builds the address object both calls send; nullptr when out of memory.
rtnl_addr* NewAddress(uint32_t interfaceIndex, uint32_t address, uint32_t mask) {
    rtnl_addr* object = rtnl_addr_alloc();
    nl_addr* local = platform::NetlinkIPv4(address, mask);
    // If either allocation fails, both are released, so a half-built pair leaks nothing.
    if (object == nullptr || local == nullptr) {
        rtnl_addr_put(object);
        nl_addr_put(local);
        return nullptr;
    }
    rtnl_addr_set_family(object, AF_INET);
    rtnl_addr_set_ifindex(object, static_cast<int>(interfaceIndex));
    rtnl_addr_set_local(object, local);
    // Only this function's own reference to `local` is dropped; the caller owns the returned
    // object and must put it.
    nl_addr_put(local);
    return object;
}

int32_t ChangeAddress(uint32_t interfaceIndex, uint32_t address, uint32_t mask, bool add) {
    // Address 0 is rejected, and so is any mask for which PrefixLengthOfMask gives a negative
    // length, before anything is allocated.
    if (address == 0 || platform::PrefixLengthOfMask(mask) < 0)
        return OS_E_BAD_ARGUMENT;
    char name[IF_NAMESIZE] = {};
    // The name is needed only for the label, but the lookup also rejects a vanished index on
    // deletes.
    if (if_indextoname(interfaceIndex, name) == nullptr)
        return PLATFORM_E_NO_DEVICE;
    rtnl_addr* object = NewAddress(interfaceIndex, address, mask);
    if (object == nullptr)
        return OS_E_OUT_OF_MEMORY;
    int32_t result;
    if (add) {
        // Only additions carry the label; a delete is matched by interface, address and mask.
        rtnl_addr_set_label(object, AliasLabel(name).c_str());
        // The directed broadcast of the subnet, as the kernel's own tools set it.
        const uint32_t broadcast = address | ~mask;
        nl_addr* broadcastAddress = platform::NetlinkIPv4(broadcast, 0xFFFFFFFFu);
        // A /31 or /32 gets no broadcast: a /31 uses both of its addresses for hosts, and a /32 is
        // a single host.
        if (broadcastAddress != nullptr && platform::PrefixLengthOfMask(mask) < 31)
            rtnl_addr_set_broadcast(object, broadcastAddress);
        nl_addr_put(broadcastAddress);
        // NLM_F_EXCL makes an address that is already present fail rather than be replaced.
        result = platform::RunNetlinkChange(
            [object](nl_sock* socket) { return rtnl_addr_add(socket, object, NLM_F_EXCL); });
    } else {
        result = platform::RunNetlinkChange(
            [object](nl_sock* socket) { return rtnl_addr_delete(socket, object, 0); });
    }
    // The put comes only after RunNetlinkChange returns, since each lambda holds just the raw
    // pointer.
    rtnl_addr_put(object);
    return result;
}

} // namespace

int32_t Platform_AddIPv4Address(uint32_t interfaceIndex, uint32_t address, uint32_t mask,
                                uint32_t* outContext) {
    if (outContext == nullptr)
        return OS_E_BAD_ARGUMENT;
    const int32_t result = ChangeAddress(interfaceIndex, address, mask, true);
    // The context is simply the interface index; it is written only on success and left untouched
    // on failure.
    if (result == 0)
        *outContext = interfaceIndex;
    return result;
}

int32_t Platform_DeleteIPv4Address(uint32_t context, uint32_t address, uint32_t mask) {
    // The address and mask must be the same ones that were added, or the kernel finds no matching
    // entry.
    return ChangeAddress(context, address, mask, false);
}

int32_t Platform_IsOwnAlias(uint32_t context, uint32_t address, uint32_t mask, uint32_t* outOwn) {
    if (outOwn == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outOwn = 0;
    char name[IF_NAMESIZE] = {};
    if (if_indextoname(context, name) == nullptr)
        return PLATFORM_E_NOT_FOUND;
    platform::NetlinkTable table;
    if (const int32_t result = table.Read(platform::NetlinkTableKind::kAddresses))
        return result;
    const std::string ownLabel = AliasLabel(name);
    bool held = false;
    // Only the first entry matching interface, address and mask counts; `held` makes later entries
    // return at once.
    table.ForEach<rtnl_addr>([&](rtnl_addr* entry) {
        platform::IPv4AddressFacts facts{};
        if (held || !platform::ReadIPv4Address(entry, &facts) || facts.interfaceIndex != context ||
            facts.address != address || facts.mask != mask)
            return;
        held = true;
        const char* label = rtnl_addr_get_label(entry);
        *outOwn = label != nullptr && ownLabel == label ? 1 : 0;
    });
    return held ? OS_OK : PLATFORM_E_NOT_FOUND;
}

int32_t Platform_CountInterfaceAddresses(uint32_t capacity, uint32_t* outCount) {
    if (outCount == nullptr)
        return OS_E_BAD_ARGUMENT;
    PlatformAddressRow* rows = nullptr;
    uint32_t count = 0;
    const int32_t result = Platform_GetAddressTable(&rows, &count);
    // The rows are needed only for their count and are freed at once, also when the read failed,
    // since `rows` starts as nullptr.
    Platform_FreeAddressTable(&rows);
    if (result)
        return result;
    // For example, capacity 8 with 9 addresses returns PLATFORM_E_TOO_MANY and leaves *outCount
    // untouched.
    if (count > capacity)
        return PLATFORM_E_TOO_MANY;
    *outCount = count;
    return OS_OK;
}

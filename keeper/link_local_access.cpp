// Link-local access: alias addresses in 169.254.0.0/16, the static ARP entry for 169.254.0.0 and the host
// route for the factory address 192.168.0.99 through it, so that devices at a link-local address or still
// at the factory address answer whatever the PC's own subnet. Frames for 192.168.0.99 go to the next hop
// 169.254.0.0, whose hardware address is the broadcast address, so every device on the segment sees them.
#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#include "devctl/porting/os_trace.h"
#include "keeper/alias_records.h"
#include "keeper/network_keeper.h"
#include "netadmin/netadmin_client.h"
#include "netenv/dotted_text.h"
#include "platform/network_changes.h"

namespace {

const uint32_t kLinkLocalNetwork = inet_addr("169.254.0.0");
const uint32_t kLinkLocalMask = inet_addr("255.255.0.0");
const uint32_t kFactoryAddress = inet_addr("192.168.0.99");
const uint8_t kBroadcastHardware[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

constexpr uint32_t kInterfaceListRoom = 20; // entries the interface-count query makes room for
constexpr uint32_t kCountPolls = 17;        // polls of the interface count after an alias was added
constexpr auto kCountPollInterval = std::chrono::milliseconds(300);
constexpr uint32_t kMaxFailedAttempts = 32; // alias additions that never showed up

// The number of interface addresses, or -1 when it cannot be read.
int32_t InterfaceAddressCount() {
    uint32_t count = 0;
    const int32_t result = Platform_CountInterfaceAddresses(kInterfaceListRoom, &count);
    if (result != 0) {
        OSTrace("WSAIoctl Error %d\n", result);
        return -1;
    }
    return static_cast<int32_t>(count);
}

// Polls the interface count until it differs from `before`; false when it never does. A count that can no
// longer be read (the new address may have taken it past the room made for it) teaches nothing more, so
// the kernel's acknowledgement of the addition stands.
bool CountChanges(int32_t before) {
    for (uint32_t i = 0; i < kCountPolls; ++i) {
        std::this_thread::sleep_for(kCountPollInterval);
        const int32_t now = InterfaceAddressCount();
        if (now < 0 || now != before)
            return true;
    }
    return false;
}

bool IsLinkLocal(uint32_t address) {
    return (address & kLinkLocalMask) == kLinkLocalNetwork;
}

} // namespace

int32_t CNetworkKeeper::InstallLinkLocalAccess() {
    linkLocalInstalled_ = 1;
    RemoveStaleAliases();
    if (!pcHasLinkLocal_) {
        const int32_t result = AddAliases();
        if (result != 0)
            return result;
    }
    InstallArpEntries();
    InstallHostRoute();
    return 0;
}

// An alias recorded for an adapter that the adapter still holds is a leftover of a run that ended without
// removing it. Once it is gone it no longer counts as the PC's own link-local address. The record alone
// decides nothing: only a 169.254.0.0/16 address that the kernel shows under the program's label is
// deleted (the privileged client checks the label); any other record is dropped and its address left.
void CNetworkKeeper::RemoveStaleAliases() {
    for (uint32_t i = 0; i < adapterCount_; ++i) {
        NetenvAdapter& adapter = table_[i];
        std::string recorded;
        if (!ReadAliasRecord(adapter.interfaceIndex, &recorded))
            continue;
        for (uint32_t j = 0; j < adapter.addressCount; ++j) {
            const NetenvAddressEntry entry = adapter.addresses[j];
            if (recorded != entry.addressText)
                continue;
            if (IsLinkLocal(entry.address) &&
                Netadmin_DeleteAlias(*options_.netadmin, entry.context, entry.address, entry.mask) == 0) {
                std::memmove(&adapter.addresses[j], &adapter.addresses[j + 1],
                             (adapter.addressCount - j - 1) * sizeof(NetenvAddressEntry));
                std::memset(&adapter.addresses[--adapter.addressCount], 0, sizeof(NetenvAddressEntry));
            }
            DeleteAliasRecord(adapter.interfaceIndex);
            break;
        }
    }
    UpdatePcHasLinkLocal();
}

int32_t CNetworkKeeper::AddAliases() {
    random_.seed(ClockSeed());
    uint32_t indexes[kMaxAliases];
    int32_t lastPosition = -1;
    // One interface of the address table is the loopback, which gets no alias.
    aliasCount_ = NetenvDetector_GetInterfaceIdxList(indexes, kMaxAliases, &lastPosition) == NETENV_OK &&
                          lastPosition > 0
                      ? static_cast<uint32_t>(lastPosition)
                      : 0;
    uint32_t failedAttempts = 0;
    uint32_t nextAdapter = 0;
    for (uint32_t slot = 0; slot < aliasCount_; ++slot) {
        // The next adapter in table order that has an address; the loopback is none of the PC's adapters.
        while (nextAdapter < adapterCount_ &&
               (table_[nextAdapter].addressCount == 0 || table_[nextAdapter].type == NETENV_TYPE_LOOPBACK))
            ++nextAdapter;
        if (nextAdapter == adapterCount_)
            break;
        const uint32_t adapterIndex = nextAdapter++;
        if (table_[adapterIndex].type == NETENV_TYPE_PPP)
            continue;
        const int32_t result = AddOneAlias(slot, adapterIndex, &failedAttempts);
        if (result == kRestartAliases) {
            // Every alias was taken away again: start over with the first adapter.
            slot = static_cast<uint32_t>(-1);
            nextAdapter = 0;
            continue;
        }
        if (result != 0)
            return result;
    }
    return 0;
}

int32_t CNetworkKeeper::AddOneAlias(uint32_t slot, uint32_t adapterIndex, uint32_t* failedAttempts) {
    NetenvAdapter& adapter = table_[adapterIndex];
    std::uniform_int_distribution<uint32_t> octet(1, 253); // never 0, 254 or 255
    const int32_t countBefore = InterfaceAddressCount();
    const uint32_t alias = htonl(0xA9FE0000u | (octet(random_) << 8) | octet(random_));
    uint32_t context = 0;
    const int32_t result =
        Netadmin_AddAlias(*options_.netadmin, adapter.interfaceIndex, alias, kLinkLocalMask, &context);
    if (result == 0) {
        aliasContexts_[slot] = context;
        aliasAddresses_[slot] = alias;
        // The kernel acknowledged the address, so without a count to watch the alias counts as added.
        if (countBefore >= 0 && !CountChanges(countBefore)) {
            DeleteAddedAliases();
            if (++*failedAttempts >= kMaxFailedAttempts)
                return -1;
            return kRestartAliases;
        }
    } else if (result == PLATFORM_E_NO_DEVICE || result == PLATFORM_E_REFUSED) {
        // The adapter cannot take an alias now; the PC still has the ones added before.
        if (!aliasAdded_)
            return -1;
        aliasAddresses_[slot] = alias;
    } else {
        return result;
    }
    RecordAlias(adapterIndex, alias);
    return 0;
}

// Lists the link-local network in the adapter's spare entry and records the alias against a crash.
void CNetworkKeeper::RecordAlias(uint32_t adapterIndex, uint32_t alias) {
    NetenvAdapter& adapter = table_[adapterIndex];
    if (!spareEntryUsed_[adapterIndex]) {
        NetenvAddressEntry& entry = adapter.addresses[adapter.addressCount++];
        entry = NetenvAddressEntry{};
        entry.address = kLinkLocalNetwork;
        std::strcpy(entry.addressText, "169.254.0.0");
        entry.mask = kLinkLocalMask;
        std::strcpy(entry.maskText, "255.255.0.0");
        entry.linkLocal = 1;
        entry.isPublic = 1;
        spareEntryUsed_[adapterIndex] = true;
    }
    WriteAliasRecord(adapter.interfaceIndex, DottedText(alias).c_str());
    aliasAdded_ = 1;
}

void CNetworkKeeper::DeleteAddedAliases() {
    for (uint32_t slot = 0; slot < kMaxAliases; ++slot) {
        if (aliasContexts_[slot] == 0)
            continue;
        if (Netadmin_DeleteAlias(*options_.netadmin, aliasContexts_[slot], aliasAddresses_[slot],
                                 kLinkLocalMask) == 0) {
            DeleteAliasRecord(aliasContexts_[slot]);
            aliasContexts_[slot] = 0;
            aliasAddresses_[slot] = 0;
        }
    }
}

// One entry per adapter; the loopback is none of the PC's links.
void CNetworkKeeper::InstallArpEntries() {
    for (uint32_t i = 0; i < adapterCount_; ++i) {
        if (table_[i].type == NETENV_TYPE_LOOPBACK)
            continue;
        if (Netadmin_AddNeighbour(*options_.netadmin, table_[i].interfaceIndex, kLinkLocalNetwork,
                                  kBroadcastHardware) == 0)
            arpEntryOn_.push_back(table_[i].interfaceIndex);
    }
}

// The route copies the first direct route of the table (its interface and metric). It is the same row for
// every adapter, so one creation is all that takes effect.
void CNetworkKeeper::InstallHostRoute() {
    PlatformRouteRow* rows = nullptr;
    uint32_t count = 0;
    if (Platform_GetRouteTable(&rows, &count) != 0)
        return;
    for (uint32_t i = 0; i < count; ++i) {
        if (rows[i].type != PLATFORM_ROUTE_DIRECT)
            continue;
        PlatformRouteRow route = rows[i];
        route.destination = kFactoryAddress;
        route.mask = 0xFFFFFFFFu;
        route.nextHop = kLinkLocalNetwork;
        route.type = PLATFORM_ROUTE_INDIRECT;
        // A route of this shape that is already there is a dead run's: it goes with this run's removal.
        const int32_t result = Netadmin_AddRoute(*options_.netadmin, route);
        hostRouteAdded_ = result == 0 || result == PLATFORM_E_EXISTS;
        if (hostRouteAdded_)
            hostRoute_ = route;
        break;
    }
    Platform_FreeRouteTable(&rows);
}

// Takes away exactly what installing added, so nothing of the program's stays in the kernel's tables.
int32_t CNetworkKeeper::RemoveLinkLocalAccess() {
    for (uint32_t interfaceIndex : arpEntryOn_)
        Netadmin_DeleteNeighbour(*options_.netadmin, interfaceIndex, kLinkLocalNetwork);
    arpEntryOn_.clear();
    if (hostRouteAdded_)
        Netadmin_DeleteRoute(*options_.netadmin, hostRoute_);
    hostRouteAdded_ = false;
    linkLocalInstalled_ = 0;
    if (aliasAdded_)
        DeleteAddedAliases();
    return 0;
}

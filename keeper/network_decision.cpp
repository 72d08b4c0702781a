// The network type decision.
#include "keeper/network_decision.h"

#include <arpa/inet.h>

const char* NetworkTypeMeaning(uint32_t type) {
    static const char* const kMeanings[] = {
        "unconnected: the Internet could not be reached",
        "PPPoE: the PC has a PPP adapter",
        "public DHCP: a public address on the adapter that uses DHCP",
        "public fixed IP: a public address on an adapter without DHCP",
        "private DHCP: private addresses, an adapter uses DHCP",
        "private fixed IP: private addresses, no adapter uses DHCP",
    };
    return type < sizeof kMeanings / sizeof kMeanings[0] ? kMeanings[type] : "unknown";
}

NetworkFindings ReadNetworkFindings(const NetenvAdapter* table) {
    NetworkFindings findings;
    NetenvDetector_EnablePPPoE(table, &findings.pppFound, &findings.pppAdapter);
    NetenvDetector_EnableDHCP(table, &findings.dhcpFound, &findings.dhcpAdapter);
    NetenvDetector_HasPublicIP(table, &findings.publicFound, &findings.publicAdapter,
                               &findings.publicAddress);
    return findings;
}

int32_t FindInternetDnsServer(const uint32_t* servers, uint32_t count, bool publicFound,
                              const InternetReachedThrough& reached) {
    for (uint32_t i = 0; i < count; ++i) {
        char text[INET_ADDRSTRLEN];
        in_addr value{};
        value.s_addr = servers[i];
        inet_ntop(AF_INET, &value, text, sizeof text);
        if (publicFound && NetenvDetector_IsPrivateIP(text))
            continue;
        if (reached(servers[i]))
            return static_cast<int32_t>(i);
    }
    return -1;
}

namespace {

// The choice when no adapter qualifies for the type found (no Internet, or private fixed addresses without
// a gateway): the first adapter other than loopback that holds an address, with its first address that is
// not link-local (else its first), so that an isolated camera LAN is described by its own adapter.
// Loopback never stands for the PC, though the system lists it first: when no other adapter holds an
// address, the choice names the first other adapter (or loopback when there is none) with an address index
// past its list, which every reader takes as "no address".
NetworkChoice FallbackChoice(const NetenvAdapter* table, uint32_t type) {
    const uint32_t count = table[0].adapterCount;
    int32_t firstOther = -1;
    for (uint32_t i = 0; i < count; ++i) {
        const NetenvAdapter& adapter = table[i];
        if (adapter.type == NETENV_TYPE_LOOPBACK)
            continue;
        if (firstOther < 0)
            firstOther = static_cast<int32_t>(i);
        if (adapter.addressCount == 0)
            continue;
        uint32_t address = 0;
        while (address < adapter.addressCount && adapter.addresses[address].linkLocal)
            ++address;
        return {type, i, address < adapter.addressCount ? address : 0};
    }
    const uint32_t adapter = firstOther < 0 ? 0 : static_cast<uint32_t>(firstOther);
    return {type, adapter, table[adapter].addressCount};
}

// The fixed-address case: the last adapter without DHCP that has a gateway and an address that is not
// link-local, with its first such address. The choice stays as it is when there is none.
void FindFixedAdapter(const NetenvAdapter* table, NetworkChoice* choice) {
    for (uint32_t i = 0; i < table[0].adapterCount; ++i) {
        const NetenvAdapter& adapter = table[i];
        if (adapter.dhcpEnabled || adapter.gateway == 0)
            continue;
        for (uint32_t j = 0; j < adapter.addressCount; ++j) {
            if (!adapter.addresses[j].linkLocal) {
                choice->adapter = i;
                choice->address = j;
                break;
            }
        }
    }
}

} // namespace

NetworkChoice DecideNetworkType(const NetenvAdapter* table, const NetworkFindings& findings,
                                bool internetReached) {
    if (table == nullptr)
        return NetworkChoice{};
    NetworkChoice choice = FallbackChoice(table, kNetworkUnconnected);
    if (!internetReached)
        return choice;
    if (findings.pppFound) {
        choice = {kNetworkPPPoE, static_cast<uint32_t>(findings.pppAdapter), 0};
    } else if (findings.publicFound) {
        const bool onDhcpAdapter = findings.dhcpFound && findings.publicAdapter == findings.dhcpAdapter;
        choice = {onDhcpAdapter ? kNetworkPublicDhcp : kNetworkPublicFixed,
                  static_cast<uint32_t>(findings.publicAdapter),
                  static_cast<uint32_t>(findings.publicAddress)};
    } else if (findings.dhcpFound) {
        choice = {kNetworkPrivateDhcp, static_cast<uint32_t>(findings.dhcpAdapter), 0};
    } else {
        choice = FallbackChoice(table, kNetworkPrivateFixed);
        FindFixedAdapter(table, &choice);
    }
    return choice;
}

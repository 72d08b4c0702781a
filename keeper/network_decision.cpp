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
    NetworkChoice choice;
    if (!internetReached || table == nullptr)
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
        choice.type = kNetworkPrivateFixed;
        FindFixedAdapter(table, &choice);
    }
    return choice;
}

// The network analysis as plain functions over an adapter table: what the table says (PPP, public address,
// DHCP), which DNS server leads to the Internet, and the resulting network type with the adapter and
// address the program treats as the PC's own.
#ifndef SETROVA_KEEPER_NETWORK_DECISION_H
#define SETROVA_KEEPER_NETWORK_DECISION_H

#include <cstdint>
#include <functional>

#include "netenv/netenv_detector.h"

// The network types, in the order the main dialog's network-type choice lists them.
enum NetworkType : uint32_t {
    kNetworkUnconnected = 0, // the Internet could not be reached
    kNetworkPPPoE = 1,       // the PC has a PPP adapter (dial-up or PPPoE)
    kNetworkPublicDhcp = 2,  // a public address on the adapter that uses DHCP
    kNetworkPublicFixed = 3, // a public address on another adapter
    kNetworkPrivateDhcp = 4, // private addresses; an adapter uses DHCP
    kNetworkPrivateFixed = 5 // private addresses; no adapter uses DHCP
};

// Short English meaning of a network type, for the CLI. Never null.
const char* NetworkTypeMeaning(uint32_t type);

// What the detector's queries find in a table.
struct NetworkFindings {
    uint32_t pppFound = 0;
    int32_t pppAdapter = -1;
    uint32_t publicFound = 0;
    int32_t publicAdapter = -1;
    int32_t publicAddress = -1;
    uint32_t dhcpFound = 0;
    int32_t dhcpAdapter = -1;
};
NetworkFindings ReadNetworkFindings(const NetenvAdapter* table);

// Whether the Internet answers through the DNS server at `server` (network byte order).
using InternetReachedThrough = std::function<bool(uint32_t server)>;

// The index of the first DNS server through which the Internet answers, or -1. Private servers are passed
// over when the PC has a public address: they cannot be the way out.
int32_t FindInternetDnsServer(const uint32_t* servers, uint32_t count, bool publicFound,
                              const InternetReachedThrough& reached);

struct NetworkChoice {
    uint32_t type = kNetworkUnconnected;
    uint32_t adapter = 0; // index into the table
    uint32_t address = 0; // index into that adapter's address list; past its end when it holds none
};

// The network type and the chosen adapter and address. PPP wins over a public address, a public address
// over DHCP. Without the Internet, and for private fixed addresses without a gateway, the choice is the
// first adapter other than loopback that holds an address.
NetworkChoice DecideNetworkType(const NetenvAdapter* table, const NetworkFindings& findings,
                                bool internetReached);

#endif

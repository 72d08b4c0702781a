// The MAC of a host on one of the PC's local networks, from the kernel's neighbour (ARP) table.
#ifndef SETROVA_CLI_NEIGHBOUR_MAC_H
#define SETROVA_CLI_NEIGHBOUR_MAC_H

#include <cstdint>
#include <string>

// True with the hardware address of a complete entry for the dotted address `ip`. Only an on-link host has
// an entry of its own (a routed one is reached through its gateway's), so a device behind a router has none.
bool NeighbourMac_Find(const std::string& ip, uint8_t mac[6]);

#endif

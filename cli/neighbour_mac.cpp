/*
 * Looks up a dotted IPv4 address in the kernel's ARP table at /proc/net/arp, skipping the heading
 * line and reading four whitespace-separated columns per row; only a complete entry with a
 * well-formed six-byte address counts.
 */
#include "cli/neighbour_mac.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
constexpr unsigned kCompleteEntry = 0x2; // ATF_COM
}

bool NeighbourMac_Find(const std::string& ip, uint8_t mac[6]) {
    std::ifstream table("/proc/net/arp");
    std::string line;
    std::getline(table, line); // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string address, type, flags, hardware;
        if (!(fields >> address >> type >> flags >> hardware) || address != ip)
            continue;
        // The flags column is hexadecimal text, such as "0x2".
        const unsigned flagBits = static_cast<unsigned>(std::strtoul(flags.c_str(), nullptr, 16));
        unsigned bytes[6];
        char end = '\0';
        // The trailing %c makes any text after the sixth byte yield 7 conversions and be rejected;
        // entries without the complete flag are passed over as well.
        if (!(flagBits & kCompleteEntry) ||
            std::sscanf(hardware.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &bytes[0], &bytes[1], &bytes[2], &bytes[3],
                        &bytes[4], &bytes[5], &end) != 6)
            continue;
        for (int i = 0; i < 6; ++i)
            mac[i] = static_cast<uint8_t>(bytes[i]);
        return true;
    }
    return false;
}

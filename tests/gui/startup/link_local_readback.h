// What the program's link-local access left in the pc namespace, read back from the kernel with iproute2:
// the 169.254 aliases under the program's own label, the static ARP entries for 169.254.0.0 and the host
// route to the factory address.
#ifndef SETROVA_TESTS_GUI_STARTUP_LINK_LOCAL_READBACK_H
#define SETROVA_TESTS_GUI_STARTUP_LINK_LOCAL_READBACK_H

#include <string>
#include <vector>

struct LinkLocalReadback {
    std::vector<std::string> aliases;    // "lan0 169.254.a.b", per adapter in adapter order
    std::vector<std::string> arpEntries; // adapters holding 169.254.0.0 -> ff:ff:ff:ff:ff:ff PERMANENT
    std::string hostRoute;               // `ip -4 route show 192.168.0.99`, "" when none

    // Reads the state of the lab pc's two adapters.
    static LinkLocalReadback Read();
    bool Empty() const { return aliases.empty() && arpEntries.empty() && hostRoute.empty(); }
    // Takes away what was read (after a failed test, so that the next one starts from a clean pc).
    void Remove() const;
};

#endif

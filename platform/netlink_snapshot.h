// One reading of the kernel's links, IPv4 addresses and IPv4 routes through rtnetlink (libnl-route-3).
// Internal to the platform library.
#ifndef SETROVA_PLATFORM_NETLINK_SNAPSHOT_H
#define SETROVA_PLATFORM_NETLINK_SNAPSHOT_H

#include <netlink/addr.h>
#include <netlink/cache.h>
#include <netlink/object.h>
#include <netlink/socket.h>

#include <cstdint>

namespace platform {

// The caches are filled by Read; all of them or none. Freed with the object.
class NetlinkSnapshot {
  public:
    NetlinkSnapshot() = default;
    ~NetlinkSnapshot();
    NetlinkSnapshot(const NetlinkSnapshot&) = delete;
    NetlinkSnapshot& operator=(const NetlinkSnapshot&) = delete;

    // Dumps the links, the addresses and the IPv4 routes of every table. False when any dump failed.
    bool Read();

    nl_cache* links() const { return links_; }
    nl_cache* addresses() const { return addresses_; }
    nl_cache* routes() const { return routes_; }

  private:
    nl_sock* socket_ = nullptr;
    nl_cache* links_ = nullptr;
    nl_cache* addresses_ = nullptr;
    nl_cache* routes_ = nullptr;
};

// The IPv4 address in `address` in network byte order; false when it is not a 4-byte address.
bool IPv4FromNetlink(nl_addr* address, uint32_t* outAddress);

// What the program needs of one IPv4 address of the address cache. Network byte order.
struct IPv4AddressFacts {
    uint32_t interfaceIndex;
    uint32_t address;
    uint32_t mask;
    uint32_t broadcast; // 0 when the address has none
    bool permanent;     // configured without a lifetime, as opposed to a lease
};

// The facts of an entry of NetlinkSnapshot::addresses(); false for an entry that is not IPv4.
bool ReadIPv4Address(nl_object* entry, IPv4AddressFacts* out);

} // namespace platform

#endif

// One ARP request on a packet socket bound to the interface, and a bounded wait for the target's reply.
#include "platform/arp_probe.h"

#include <arpa/inet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/os_result.h"
#include "platform/arp_reply.h"
#include "platform/platform_result.h"

namespace {

constexpr size_t kEthernetAddressLength = 6;

// The monotonic clock keeps the deadline fixed when the wall clock is changed. For example, 5 s
// and 250000000 ns give 5250 ms.
uint64_t MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

// Any other errno is reported as PLATFORM_E_REFUSED.
int32_t FromErrno(int error) {
    if (error == EPERM || error == EACCES)
        return PLATFORM_E_NOT_PERMITTED;
    if (error == ENODEV || error == ENXIO)
        return PLATFORM_E_NO_DEVICE;
    return PLATFORM_E_REFUSED;
}

// The interface's own Ethernet address, or a code.
int32_t OwnHardwareAddress(int socket, uint32_t interfaceIndex, uint8_t (&address)[kEthernetAddressLength]) {
    ifreq request{};
    if (if_indextoname(interfaceIndex, request.ifr_name) == nullptr)
        return PLATFORM_E_NO_DEVICE;
    if (ioctl(socket, SIOCGIFHWADDR, &request) != 0)
        return FromErrno(errno);
    // ArpPacket has 6-byte hardware fields, so only Ethernet-type interfaces can be probed.
    if (request.ifr_hwaddr.sa_family != ARPHRD_ETHER)
        return PLATFORM_E_UNSUPPORTED;
    std::memcpy(address, request.ifr_hwaddr.sa_data, kEthernetAddressLength);
    return OS_OK;
}

int32_t Probe(int socket, uint32_t interfaceIndex, uint32_t source, uint32_t target, uint32_t waitMs,
              uint32_t* outAnswered) {
    ArpPacket request{};
    // The own hardware address is read first, so a failure here returns before anything is bound
    // or sent.
    int32_t result = OwnHardwareAddress(socket, interfaceIndex, request.senderHardware);
    if (result != OS_OK)
        return result;
    request.hardwareType = htons(ARPHRD_ETHER);
    request.protocolType = htons(ETH_P_IP);
    request.hardwareLength = kEthernetAddressLength;
    request.protocolLength = 4;
    request.operation = htons(ARPOP_REQUEST);
    // Source and target are in network byte order and are copied as they are.
    request.senderAddress = source;
    request.targetAddress = target;

    sockaddr_ll link{};
    link.sll_family = AF_PACKET;
    link.sll_protocol = htons(ETH_P_ARP);
    link.sll_ifindex = static_cast<int>(interfaceIndex);
    // Binding to the interface and to ETH_P_ARP restricts the later recv to ARP frames on this
    // link.
    if (bind(socket, reinterpret_cast<sockaddr*>(&link), sizeof link) != 0)
        return FromErrno(errno);
    link.sll_halen = kEthernetAddressLength;
    // The destination is the Ethernet broadcast, ff:ff:ff:ff:ff:ff.
    std::memset(link.sll_addr, 0xFF, kEthernetAddressLength);
    if (sendto(socket, &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&link), sizeof link) !=
        static_cast<ssize_t>(sizeof request))
        return FromErrno(errno);

    // Other traffic on the link (other hosts' ARP, replies to earlier probes) is read and passed over until
    // the wait is over.
    const uint64_t deadline = MonotonicMs() + waitMs;
    // With waitMs 0 the deadline equals now and the loop never runs: the call still returns OS_OK
    // with *outAnswered 0.
    for (uint64_t now = MonotonicMs(); now < deadline; now = MonotonicMs()) {
        pollfd readable{socket, POLLIN, 0};
        // The poll timeout is the time still left. A timeout or an interrupted poll loops back,
        // and the loop condition ends the wait at the deadline.
        if (poll(&readable, 1, static_cast<int>(deadline - now)) <= 0)
            continue;
        uint8_t data[128];
        // recv may return -1; ArpReply_IsFrom rejects negative and short lengths.
        const ssize_t length = recv(socket, data, sizeof data, 0);
        if (ArpReply_IsFrom(data, length, target, source)) {
            *outAnswered = 1;
            break;
        }
    }
    // OS_OK once the request went out, whether or not a reply came.
    return OS_OK;
}

} // namespace

int32_t Platform_ProbeArp(uint32_t interfaceIndex, uint32_t source, uint32_t target, uint32_t waitMs,
                          uint32_t* outAnswered) {
    // Target 0 is rejected, but a source of 0 is accepted.
    if (outAnswered == nullptr || target == 0)
        return OS_E_BAD_ARGUMENT;
    *outAnswered = 0;
    // With SOCK_DGRAM the kernel builds the Ethernet header, so only the ARP body is sent and
    // received.
    const int socket = ::socket(AF_PACKET, SOCK_DGRAM | SOCK_CLOEXEC, htons(ETH_P_ARP));
    if (socket < 0)
        return FromErrno(errno);
    const int32_t result = Probe(socket, interfaceIndex, source, target, waitMs, outAnswered);
    // The socket is closed on every path out of Probe.
    close(socket);
    return result;
}

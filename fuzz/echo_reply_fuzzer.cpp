// libFuzzer target: the echo probe's check of a received ICMP packet, as from a raw socket (with its IP
// header) and from a ping socket (the ICMP message alone). The first byte picks the socket kind; the rest is
// the packet. A packet accepted must be an echo reply, with the probe's identifier when from a raw socket.
#include <netinet/ip_icmp.h>

#include <cstddef>
#include <cstdint>

#include "netenv/echo_reply.h"

namespace {

constexpr uint16_t kIdentifier = 0x1234;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int raw = data[0] & 1;
    const uint8_t* packet = data + 1;
    const size_t length = size - 1;
    if (!EchoReply_IsOurs(packet, length, raw, kIdentifier))
        return 0;
    const size_t icmp = raw ? static_cast<size_t>(packet[0] & 0x0F) * 4 : 0;
    if (length < icmp + 8 || packet[icmp] != ICMP_ECHOREPLY ||
        (raw && ((packet[icmp + 4] << 8) | packet[icmp + 5]) != kIdentifier))
        __builtin_trap();
    return 0;
}

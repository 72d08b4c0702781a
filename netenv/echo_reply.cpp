// The check of a received ICMP packet against the echo probe that waits for it.
#include "netenv/echo_reply.h"

#include <netinet/ip_icmp.h>

namespace {

constexpr size_t kMinIpHeader = 20;
constexpr size_t kIcmpHeader = 8;

} // namespace

int EchoReply_IsOurs(const uint8_t* packet, size_t length, int raw, uint16_t identifier) {
    if (packet == nullptr)
        return 0;
    size_t icmpOffset = 0;
    if (raw) {
        if (length < kMinIpHeader)
            return 0;
        icmpOffset = static_cast<size_t>(packet[0] & 0x0F) * 4;
        if (icmpOffset < kMinIpHeader)
            return 0;
    }
    if (length < icmpOffset + kIcmpHeader || packet[icmpOffset] != ICMP_ECHOREPLY)
        return 0;
    const uint16_t replyIdentifier =
        static_cast<uint16_t>((packet[icmpOffset + 4] << 8) | packet[icmpOffset + 5]);
    return !raw || replyIdentifier == identifier;
}

// libFuzzer target: the ARP probe's check of a received packet. The first eight bytes are the probe's target
// and source addresses; the rest is the packet. A packet accepted must be a whole ARP reply from the target
// to the source.
#include <arpa/inet.h>
#include <net/if_arp.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/arp_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8)
        return 0;
    uint32_t target = 0, source = 0;
    std::memcpy(&target, data, 4);
    std::memcpy(&source, data + 4, 4);
    const uint8_t* packet = data + 8;
    const ssize_t length = static_cast<ssize_t>(size - 8);
    if (!ArpReply_IsFrom(packet, length, target, source))
        return 0;
    ArpPacket reply;
    if (length < static_cast<ssize_t>(sizeof reply))
        __builtin_trap();
    std::memcpy(&reply, packet, sizeof reply);
    if (ntohs(reply.operation) != ARPOP_REPLY || reply.senderAddress != target ||
        reply.targetAddress != source)
        __builtin_trap();
    return 0;
}

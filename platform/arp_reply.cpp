// The check of a received ARP packet against the probe that waits for it.
#include "platform/arp_reply.h"

#include <arpa/inet.h>
#include <net/if_arp.h>

#include <cstring>

int ArpReply_IsFrom(const uint8_t* data, ssize_t length, uint32_t target, uint32_t source) {
    if (data == nullptr || length < static_cast<ssize_t>(sizeof(ArpPacket)))
        return 0;
    ArpPacket packet;
    std::memcpy(&packet, data, sizeof packet);
    return ntohs(packet.hardwareType) == ARPHRD_ETHER && ntohs(packet.protocolType) == ETH_P_IP &&
           packet.hardwareLength == ETH_ALEN && packet.protocolLength == 4 &&
           ntohs(packet.operation) == ARPOP_REPLY && packet.senderAddress == target &&
           packet.targetAddress == source;
}

/* The ARP body for IPv4 over Ethernet (RFC 826), and the check of a received one: whether it is the reply an
 * ARP probe waits for. Kept apart from the probe's socket work so that it can be tested and fuzzed alone. */
#ifndef SETROVA_PLATFORM_ARP_REPLY_H
#define SETROVA_PLATFORM_ARP_REPLY_H

#include <net/ethernet.h>
#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct __attribute__((packed)) ArpPacket {
    uint16_t hardwareType;
    uint16_t protocolType;
    uint8_t hardwareLength;
    uint8_t protocolLength;
    uint16_t operation;
    uint8_t senderHardware[ETH_ALEN];
    uint32_t senderAddress; /* network byte order, as every address here */
    uint8_t targetHardware[ETH_ALEN];
    uint32_t targetAddress;
} ArpPacket;

/* Whether the `length` bytes at `data` (as received; a negative length is a failed receive) are an Ethernet
 * IPv4 ARP reply from `target` to `source`. Other traffic on the link (other hosts' ARP, replies to earlier
 * probes) is not. */
int ArpReply_IsFrom(const uint8_t* data, ssize_t length, uint32_t target, uint32_t source);

#ifdef __cplusplus
}
#endif

#endif

/* The check of a received ICMP packet against the echo probe that waits for it. Kept apart from the probe's
 * socket work so that it can be tested and fuzzed alone. */
#ifndef SETROVA_NETENV_ECHO_REPLY_H
#define SETROVA_NETENV_ECHO_REPLY_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Whether the `length` bytes at `packet` are an echo reply to this probe. `raw`: the packet came from a raw
 * socket, so it starts with its IP header and carries every ICMP packet of the host, and only a reply with
 * the probe's `identifier` counts; from a ping socket it is the ICMP message alone, already matched by the
 * kernel. Anything else (our own requests seen by a raw socket, other programs' traffic, error reports) is
 * not an answer. */
int EchoReply_IsOurs(const uint8_t* packet, size_t length, int raw, uint16_t identifier);

#ifdef __cplusplus
}
#endif

#endif

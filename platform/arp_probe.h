/* Whether an IPv4 address is in use on a link: one ARP request from the interface, and a bounded wait for
 * the answer. Needs CAP_NET_RAW (a packet socket); without it PLATFORM_E_NOT_PERMITTED. Results: codes of
 * platform_result.h. */
#ifndef SETROVA_PLATFORM_ARP_PROBE_H
#define SETROVA_PLATFORM_ARP_PROBE_H

#include <stdint.h>

#include "platform/platform_result.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Broadcasts "who has `target`, tell `source`" (network byte order) on the interface and waits at most
 * `waitMs` for a reply from `target`. *outAnswered = 1 when one came, else 0. 0 once the request went out;
 * PLATFORM_E_UNSUPPORTED for an interface without a 6-byte hardware address; PLATFORM_E_NO_DEVICE;
 * PLATFORM_E_NOT_PERMITTED; PLATFORM_E_REFUSED when the request could not be sent. */
int32_t Platform_ProbeArp(uint32_t interfaceIndex, uint32_t source, uint32_t target, uint32_t waitMs,
                          uint32_t* outAnswered);

#ifdef __cplusplus
}
#endif

#endif

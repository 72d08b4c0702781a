/* Reading the answer to one DNS query for an A record (RFC 1035). The packet is outside input: the wire-level
 * reading (header, names with bounded compression, records inside the packet) is the shared one of
 * devctl/porting/dns_message.h; this reader adds the rules of the one-shot query on top. */
#ifndef SETROVA_NETENV_DNS_ANSWER_H
#define SETROVA_NETENV_DNS_ANSWER_H

#include <stddef.h>
#include <stdint.h>

#include "devctl/porting/dns_message.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Accepts the answer when its identifier is `queryId`, it carries exactly one question, of type A, and at
 * least one answer record, and every record up to the one that ends the walk lies inside the packet. The
 * walk skips CNAME records; the first A record with 4 data bytes gives *outAddress (network byte order) and
 * *outFound = 1; any other type ends the walk with *outFound = 0 and *outAddress untouched.
 * 0 when accepted, -1 otherwise (outputs untouched). */
int32_t DnsAnswer_FindAddress(const uint8_t* packet, size_t length, uint16_t queryId, uint32_t* outAddress,
                              int* outFound);

#ifdef __cplusplus
}
#endif

#endif

/* Reading the answer to one DNS query for an A record (RFC 1035). The packet is outside input: every length
 * and offset is checked against the bytes received, and a name's compression pointers must point backwards
 * and are followed a bounded number of times, so no packet can make the reader loop or read past its end. */
#ifndef SETROVA_NETENV_DNS_ANSWER_H
#define SETROVA_NETENV_DNS_ANSWER_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DNS_TYPE_A 1
#define DNS_TYPE_CNAME 5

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

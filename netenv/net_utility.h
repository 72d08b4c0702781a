/* Small network helpers beside the detector: address and name checks, one-shot DNS query, the Internet
 * reachability probe and the ICMP echo probe. Results: 0 success, -1 simple failure, codes of
 * netenv_result.h. Failures of missing arguments and sockets are traced as "[Function] ...\r\n" lines on the
 * standard output. */
#ifndef SETROVA_NETENV_NET_UTILITY_H
#define SETROVA_NETENV_NET_UTILITY_H

#include <stdint.h>

#include "netenv/netenv_result.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 for a dotted IPv4 address of `length` characters: 7 to 15 characters, first a digit, only digits and
 * dots, at most three digits per part, each part below 256, exactly three dots (an empty part counts as 0);
 * else 0. */
int32_t NetUtility_IsValidIP(const char* text, uint32_t length);
/* 1 when `length` is 12 and every character is a hexadecimal digit of either case, else 0. */
int32_t NetUtility_IsValidMACAddr(const char* text, uint32_t length);
/* 1 when the name is not empty and the system resolver finds an IPv4 address for it, else 0. */
int32_t NetUtility_IsValidDomainName(const char* name);

/* One DNS query for the A record of `hostName`, sent over UDP to port 53 of `dnsServerText`, waiting at most
 * `timeoutSeconds` for the answer. 0 once an answer is accepted; *outAddress (network byte order) is written
 * only when the answer holds an address, and keeps its value otherwise. -1 on any failure. */
int32_t NetUtility_DNSResolve(const char* dnsServerText, const char* hostName, uint32_t timeoutSeconds,
                              uint32_t* outAddress);

/* Whether the Internet answers: the three well-known web hosts are resolved through `dnsServerText`, with
 * timeoutSeconds / 3 + 1 seconds per query, and connected to on port 80 within the same step time.
 * 0 when a connection completed, 0x80010001 when no host resolved to an address, -1 otherwise. */
int32_t NetUtility_ConnectToInternet(uint32_t timeoutSeconds, const char* dnsServerText);

/* Echo probe modes. */
#define NETUTILITY_ECHO_UNTIL_ANSWER 0 /* ends with 0 as soon as the target answers */
#define NETUTILITY_ECHO_UNTIL_SILENT 1 /* ends with 0x80000004 as soon as a request goes unanswered */

/* ICMP echo exchange with `targetText`, one request a second, for at most `timeoutMs`. Uses a raw ICMP
 * socket, or the unprivileged ICMP datagram ("ping") socket when raw ones are refused.
 * Mode 0: 0 when the target answered; mode 1: 0x80000004 when a request went unanswered or an error ended
 * the probe. 0x80000005 when the time-out passed first; 0x80000001 when no ICMP socket opens, 0x80000002 when
 * its time-outs cannot be set, 0x80000003 for a bad argument. */
int32_t NetUtility_EchoProbe(uint32_t timeoutMs, const char* targetText, uint32_t mode);

/* Whether `address` (network byte order) answers an echo request within 10 seconds: the echo probe in mode 0.
 * 0 when it answered, else the probe's result. */
int32_t NetUtility_IsAlive(uint32_t address);

#ifdef __cplusplus
}
#endif

#endif

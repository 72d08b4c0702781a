/* The service's DNS resolver: for a connection's Open by host name it sends an A and an AAAA query over UDP
 * to each of the PC's DNS servers, reads the answers on the service thread, and hands the connection its
 * addresses, IPv4 first. Internal to the asynchronous socket service. */
#ifndef SETROVA_ASYNC_RESOLVER_H
#define SETROVA_ASYNC_RESOLVER_H

#include <stddef.h>
#include <stdint.h>

#include "devctl/porting/async_service.h"
#include "devctl/porting/os_socket.h"

#ifdef __cplusplus
extern "C" {
#endif

#define DNS_MIN_REPLY_SIZE 15

typedef enum DnsReplyKind {
    DNS_REPLY_IGNORED,      /* not a reply to this query (the lookup keeps waiting) */
    DNS_REPLY_ADDRESS,      /* *outAddress holds the first address of the asked type */
    DNS_REPLY_NO_ADDRESS,   /* a good reply without such an address (say a CNAME alone) */
    DNS_REPLY_FORMAT_ERROR, /* the server answered with response code 1 */
    DNS_REPLY_FAILED        /* another response code */
} DnsReplyKind;

/* Reads a reply to the query `id` for `type` (DNS_TYPE_A: 4 address bytes, DNS_TYPE_AAAA: 16). A packet
 * shorter than DNS_MIN_REPLY_SIZE, with another identifier, not marked as a response, or malformed anywhere
 * up to the record that decides, is IGNORED, so neither garbage nor a forged packet ends a lookup. The
 * answer walk passes over records of other types (CNAME chains). */
DnsReplyKind DnsReply_Read(const uint8_t* packet, size_t length, uint16_t id, uint16_t type,
                           uint8_t outAddress[16]);

/* Replaces the DNS servers the service asks (IPv4, network byte order; at most ASYNC_MAX_DNS_SERVERS are
 * kept). The service reads them from the resolver configuration at creation; tests point it at their own
 * server with this. Callable from any thread. */
int32_t AsyncService_SetDnsServers(AsyncService* service, const uint32_t* servers, uint32_t count);

#ifdef __cplusplus
}

struct AsyncConnection;
// Starts the lookup of `host` for the connection's pending Open (state ASYNC_RESOLVING). A failure code
// when no query could be sent; the caller ends the Open with it.
int32_t DnsLookup_Start(AsyncConnection* connection, const char* host, uint16_t port);
// The socket the reactor polls for answers.
OSSocketHandle DnsLookup_Socket(const AsyncConnection* connection);
// Reads every waiting answer; once both queries are answered the connection moves on to its connect.
void DnsLookup_OnReadable(AsyncConnection* connection);
// The Open's deadline passed while resolving: go on with what has arrived.
void DnsLookup_OnDeadline(AsyncConnection* connection);
// Closes the lookup's socket and frees it (nothing when there is none).
void DnsLookup_Free(AsyncConnection* connection);
#endif

#endif

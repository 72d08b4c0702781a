/* The wire-level pieces of DNS messages (RFC 1035) that every DNS reader of the program shares: the query
 * builder, the header, skipping names, and walking resource records. Each reader keeps its own acceptance
 * rules on top.
 *
 * Messages are outside input: every length and offset is checked against the bytes received, and a name's
 * compression pointers must point backwards and are followed at most DNS_MAX_POINTER_HOPS times, so no
 * packet can make a reader loop or read past its end. */
#ifndef SETROVA_DNS_MESSAGE_H
#define SETROVA_DNS_MESSAGE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DNS_HEADER_SIZE 12
#define DNS_MAX_POINTER_HOPS 16
#define DNS_MAX_HOST_NAME 253
/* Header, the longest name as labels with its end, type and class. */
#define DNS_MAX_QUERY_SIZE (DNS_HEADER_SIZE + DNS_MAX_HOST_NAME + 2 + 4)

#define DNS_TYPE_A 1
#define DNS_TYPE_CNAME 5
#define DNS_TYPE_AAAA 28

#define DNS_FLAG_RESPONSE 0x8000
#define DNS_RCODE_FORMAT_ERROR 1

typedef struct DnsHeader {
    uint16_t id;
    uint16_t flags;
    uint16_t questionCount;
    uint16_t answerCount;
    uint16_t authorityCount;
    uint16_t additionalCount;
} DnsHeader;

/* One resource record; its data lies at packet[dataOffset], dataLength bytes, inside the packet. */
typedef struct DnsRecord {
    uint16_t type;
    uint16_t recordClass;
    uint32_t timeToLive;
    size_t dataOffset;
    uint16_t dataLength;
} DnsRecord;

/* A query with recursion desired and one question for `hostName` (a trailing dot is allowed) of `type`,
 * class IN, into `query` (DNS_MAX_QUERY_SIZE bytes). -1 for a name that cannot be written as labels (an
 * empty label, one over 63 bytes, or a name whose encoding would be over 255 bytes: at most 253 characters,
 * or 254 with the trailing dot). */
int32_t DnsMessage_BuildQuery(const char* hostName, uint16_t id, uint16_t type, uint8_t* query,
                              size_t* outLength);

/* -1 when the packet is shorter than a header. */
int32_t DnsMessage_ReadHeader(const uint8_t* packet, size_t length, DnsHeader* outHeader);
/* The response code: the low four bits of the flags. */
uint16_t DnsMessage_ResponseCode(const DnsHeader* header);

/* Moves *offset past the name that starts there, after checking that all of it, through its compression
 * pointers, lies inside the packet. -1 for a name that leaves the packet, loops or is too long. */
int32_t DnsMessage_SkipName(const uint8_t* packet, size_t length, size_t* offset);
/* Moves *offset past one question and gives its type. -1 when it does not lie inside the packet. */
int32_t DnsMessage_SkipQuestion(const uint8_t* packet, size_t length, size_t* offset, uint16_t* outType);
/* Reads the record at *offset and moves past it. -1 when any part of it lies outside the packet. */
int32_t DnsMessage_ReadRecord(const uint8_t* packet, size_t length, size_t* offset, DnsRecord* outRecord);

#ifdef __cplusplus
}
#endif

#endif

/* The discovery wire format: search requests, device replies and acknowledgements. Pure functions over
 * byte buffers; nothing here touches a socket.
 *
 * Every packet starts with a 5-byte header (opcode, 32-bit little-endian request identifier) followed by
 * TLV items (1 byte type, 1 byte length, value). */
#ifndef SETROVA_DRM_WIRE_H
#define SETROVA_DRM_WIRE_H

#include <stddef.h>
#include <stdint.h>

#include "discovery/device_record.h"

#ifdef __cplusplus
extern "C" {
#endif

#define DRM_OPCODE_SEARCH 1
#define DRM_OPCODE_ACK 3
#define DRM_HEADER_SIZE 5
#define DRM_SEARCH_REQUEST_MAX 13 /* header + MAC filter item */
#define DRM_ACK_SIZE DRM_HEADER_SIZE
#define DRM_REPLY_MAX 150      /* longer datagrams are cut by the receive and then fail the parse */
#define DRM_MAC_TEXT_LENGTH 12 /* "0011AABBCCDD" */

/* Writes the search request into buffer: the header alone (5 bytes) when macFilter is NULL, else the header
 * and a MAC item (13 bytes). DRM_FAIL when the buffer is too small. */
int32_t DRMWire_BuildSearchRequest(uint32_t requestId, const uint8_t* macFilter, uint8_t* buffer, size_t size,
                                   size_t* outLength);

/* The acknowledgement of a reply: the header alone, opcode 3, carrying requestId. */
void DRMWire_BuildAcknowledgement(uint32_t requestId, uint8_t out[DRM_ACK_SIZE]);

/* Parses a device reply into a zeroed record. DRM_OK only when every item keeps its length rule, the items
 * end exactly at the end of the data and the HTTP port is present and non-zero; DRM_FAIL otherwise (the
 * record's content is then undefined). */
int32_t DRMWire_ParseReply(const uint8_t* data, size_t length, DeviceRecord* outRecord);

/* Exactly 12 characters '0'-'9' / 'A'-'F', each pair one byte, high digit first. DRM_FAIL for any other
 * text (out is left alone). */
int32_t DRMWire_MacTextToBytes(const char* text, uint8_t out[6]);
/* The 12-character upper-case form of a MAC, NUL-terminated. */
void DRMWire_MacBytesToText(const uint8_t mac[6], char out[DRM_MAC_TEXT_LENGTH + 1]);

#ifdef __cplusplus
}
#endif

#endif

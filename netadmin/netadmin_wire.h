// The helper's wire format over its socketpair. Every frame is a 4-byte little-endian body length and the
// body. A request body is the type and the eight number fields of NetadminRequest (4 bytes each, little
// endian; addresses as the program keeps them), the 6 hardware bytes and 2 zero bytes: 44 bytes. A reply
// body is the status and the value: 8 bytes. A frame longer than kNetadminMaxFrame is refused unread.
#ifndef SETROVA_NETADMIN_WIRE_H
#define SETROVA_NETADMIN_WIRE_H

#include <cstdint>

#include "netadmin/netadmin_request.h"

constexpr uint32_t kNetadminRequestSize = 44;
constexpr uint32_t kNetadminReplySize = 8;
constexpr uint32_t kNetadminMaxFrame = 64;

// Writes the whole buffer (no SIGPIPE when the peer is gone); false when it could not.
bool NetadminWire_Write(int fd, const uint8_t* data, uint32_t length);
// Reads one frame's body into body[kNetadminMaxFrame]: 0 with *length set; NETADMIN_E_TOO_LARGE for a
// length over the limit (nothing more is read); NETADMIN_E_HELPER_UNAVAILABLE when the connection ended.
int32_t NetadminWire_ReadFrame(int fd, uint8_t* body, uint32_t* length);

// Whole frames (length and body), ready to write.
void NetadminWire_EncodeRequest(const NetadminRequest& request, uint8_t (&frame)[4 + kNetadminRequestSize]);
void NetadminWire_EncodeReply(const NetadminReply& reply, uint8_t (&frame)[4 + kNetadminReplySize]);
// Bodies as ReadFrame gave them: 0, or NETADMIN_E_MALFORMED for a wrong length or stray padding bytes.
int32_t NetadminWire_DecodeRequest(const uint8_t* body, uint32_t length, NetadminRequest* request);
int32_t NetadminWire_DecodeReply(const uint8_t* body, uint32_t length, NetadminReply* reply);

#endif

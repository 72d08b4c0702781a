// Frames of the helper's protocol: explicit little-endian fields, lengths checked before use.
#include "netadmin/netadmin_wire.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "netadmin/netadmin_result.h"

namespace {

// Little-endian: the low byte goes first and the pointer moves past the four bytes, so 44 is
// written as 2C 00 00 00.
void Put(uint8_t*& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        *out++ = static_cast<uint8_t>(value >> shift);
}

// Reassembles what Put wrote, low byte first, and advances the pointer the same way.
uint32_t Take(const uint8_t*& in) {
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= static_cast<uint32_t>(*in++) << shift;
    return value;
}

// Loops over short reads and retries on EINTR; end of input (read returns 0) or any other error
// yields false.
bool ReadExactly(int fd, uint8_t* data, uint32_t length) {
    while (length > 0) {
        const ssize_t got = read(fd, data, length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        length -= static_cast<uint32_t>(got);
    }
    return true;
}

} // namespace

bool NetadminWire_Write(int fd, const uint8_t* data, uint32_t length) {
    while (length > 0) {
        const ssize_t sent = send(fd, data, length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        length -= static_cast<uint32_t>(sent);
    }
    return true;
}

// The length is checked against the 64-byte limit before the body is read, so body never
// overflows; an oversized body stays unread in the socket, which is why the server then stops.
int32_t NetadminWire_ReadFrame(int fd, uint8_t* body, uint32_t* length) {
    uint8_t header[4];
    if (!ReadExactly(fd, header, sizeof header))
        return NETADMIN_E_HELPER_UNAVAILABLE;
    const uint8_t* in = header;
    *length = Take(in);
    if (*length > kNetadminMaxFrame)
        return NETADMIN_E_TOO_LARGE;
    return ReadExactly(fd, body, *length) ? 0 : NETADMIN_E_HELPER_UNAVAILABLE;
}

// Nine 4-byte fields and 6 hardware bytes fill body offsets 0 to 41; out then sits at body offset
// 36, so out[6] and out[7] are padding bytes 42 and 43.
void NetadminWire_EncodeRequest(const NetadminRequest& r, uint8_t (&frame)[4 + kNetadminRequestSize]) {
    uint8_t* out = frame;
    Put(out, kNetadminRequestSize);
    for (uint32_t field :
         {r.type, r.interfaceIndex, r.address, r.mask, r.source, r.nextHop, r.metric, r.waitMs, r.mode})
        Put(out, field);
    std::memcpy(out, r.hardware, sizeof r.hardware);
    out[6] = out[7] = 0;
}

void NetadminWire_EncodeReply(const NetadminReply& reply, uint8_t (&frame)[4 + kNetadminReplySize]) {
    uint8_t* out = frame;
    Put(out, kNetadminReplySize);
    Put(out, static_cast<uint32_t>(reply.status));
    Put(out, reply.value);
}

int32_t NetadminWire_DecodeRequest(const uint8_t* body, uint32_t length, NetadminRequest* r) {
    // The length is tested first, so padding bytes 42 and 43 are read only from a full 44-byte
    // body; the fields come out in the order EncodeRequest wrote them.
    if (length != kNetadminRequestSize || body[42] != 0 || body[43] != 0)
        return NETADMIN_E_MALFORMED;
    const uint8_t* in = body;
    for (uint32_t* field : {&r->type, &r->interfaceIndex, &r->address, &r->mask, &r->source, &r->nextHop,
                            &r->metric, &r->waitMs, &r->mode})
        *field = Take(in);
    std::memcpy(r->hardware, in, sizeof r->hardware);
    return 0;
}

int32_t NetadminWire_DecodeReply(const uint8_t* body, uint32_t length, NetadminReply* reply) {
    if (length != kNetadminReplySize)
        return NETADMIN_E_MALFORMED;
    const uint8_t* in = body;
    reply->status = static_cast<int32_t>(Take(in));
    reply->value = Take(in);
    return 0;
}

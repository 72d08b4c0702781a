// libFuzzer target: a server's response as the HTTP client receives it, in pieces of a size the first byte
// chooses: the header lines, the end of the header, then the body delivery by length, chunks or close.
// The pieces go straight into the receive buffer, so no socket is involved.
#include <stdio.h>
#include <string.h>

#include <cstddef>
#include <cstdint>

#include "httpclient/http_client_context.h"

namespace {

constexpr uint32_t kResponseSize = 256;
constexpr int kStepLimit = 4096;

// One "receive": as much of the next piece as the receive buffer has room for.
size_t Receive(HTTPClient* c, const uint8_t* data, size_t left, size_t piece) {
    size_t take = piece < left ? piece : left;
    const size_t room = HTTPCLIENT_RECV_SIZE - c->recvHeld;
    if (take > room)
        take = room;
    memcpy(c->recvBuffer + c->recvHeld, data, take);
    c->recvHeld += (uint32_t)take;
    return take;
}

void CheckReceiveBuffer(const HTTPClient& c) {
    if (c.recvHeld > HTTPCLIENT_RECV_SIZE || c.parsePosition > c.recvHeld)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The client traces every step; the fuzzer needs none of it.
    return freopen("/dev/null", "w", stdout) == nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const size_t piece = (size_t)(data[0] % 64) + 1;
    ++data;
    --size;

    static HTTPClient c;
    memset(&c, 0, sizeof c);
    c.socket = HTTPCLIENT_INVALID_SOCKET;
    c.state = HTTPCLIENT_STATE_RECV_HEADER;
    char response[kResponseSize];
    memset(response, 0, sizeof response);
    c.response = response;
    c.responseSize = kResponseSize;

    int32_t result = HTTPCLIENT_OK;
    while (c.state == HTTPCLIENT_STATE_RECV_HEADER && result == HTTPCLIENT_OK && size > 0) {
        const size_t taken = Receive(&c, data, size, piece);
        if (taken == 0)
            return 0; // a header line longer than the buffer: the client's next receive has no room
        data += taken;
        size -= taken;
        result = HTTPClient_ParseReceivedLines(&c);
        CheckReceiveBuffer(c);
    }
    if (c.state != HTTPCLIENT_STATE_RECV_DATA || result != HTTPCLIENT_OK)
        return 0;

    for (int step = 0; step < kStepLimit && result == HTTPCLIENT_OK; ++step) {
        if (c.recvHeld == 0 && size == 0)
            break; // the client would now wait on its socket
        const size_t taken = Receive(&c, data, size, piece);
        data += taken;
        size -= taken;
        const uint32_t before = c.received;
        result = c.chunked && c.chunkSizePending ? HTTPClient_ChunkedLen(&c) : HTTPClient_RecvData(&c);
        CheckReceiveBuffer(c);
        if (c.received < before || c.received > kResponseSize)
            __builtin_trap();
        if (c.received == kResponseSize && result != HTTPCLIENT_E_RESPBUFFULL)
            __builtin_trap();
        if (c.chunkRemaining > HTTPCLIENT_CHUNK_SIZE_MAX)
            __builtin_trap();
    }
    // Whatever happened, the body is a terminated string inside its buffer.
    if (memchr(response, 0, kResponseSize) == nullptr)
        __builtin_trap();
    return 0;
}

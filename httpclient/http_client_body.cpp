// Delivering the body into the caller's buffer: by Content-Length, by chunks, or until the server closes.
#include <stdio.h>
#include <string.h>

#include "devctl/porting/os_trace.h"
#include "httpclient/http_client_context.h"

namespace {

int HexDigitValue(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

// The bytes of a size line shown in its trace line: the line comes from the server, so a hostile one cannot
// make the trace longer than this.
constexpr uint32_t kTracedLineBytes = 32;

// One trace line for a size line with characters that are not hexadecimal digits: where the first one is,
// and the line's first bytes.
void TraceBadHexDigit(const char* text, uint32_t length, uint32_t firstBadIndex) {
    char shown[kTracedLineBytes * 3 + 1] = "";
    const uint32_t count = length < kTracedLineBytes ? length : kTracedLineBytes;
    for (uint32_t i = 0; i < count; ++i)
        snprintf(shown + i * 3, sizeof shown - i * 3, "%02x-", (unsigned)(unsigned char)text[i]);
    OSTrace("HTTPClient_HexToDecimal(): error int format: Index=%d, hex value=%s%s ,length=%d\r\n",
            (int)firstBadIndex, shown, length > count ? "..." : "", (int)length);
}

// The chunk size in hexadecimal. A character that is not a hexadecimal digit is skipped as if absent;
// a size with no digit at all, or beyond HTTPCLIENT_CHUNK_SIZE_MAX, is refused.
bool HTTPClient_HexToDecimal(const char* text, uint32_t length, uint32_t* outValue) {
    uint32_t value = 0;
    bool anyDigit = false;
    bool traced = false;
    for (uint32_t i = 0; i < length; ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0) {
            if (!traced)
                TraceBadHexDigit(text, length, i);
            traced = true;
            continue;
        }
        if (value > (HTTPCLIENT_CHUNK_SIZE_MAX >> 4))
            return false;
        value = (value << 4) | (uint32_t)digit;
        anyDigit = true;
    }
    *outValue = value;
    return anyDigit;
}

int32_t ChunkLengthFailed(HTTPClient* c) {
    // Before any body byte it was the first size, the one the end of the header asked for.
    if (c->received == 0)
        OSTrace("HTTPClient_ParseHeaderEnd(): get chunk length failed!!\r\n");
    return HTTPCLIENT_E_CHUNKLEN;
}

// Bytes cut off by the server's close: a length or a chunk still expected more.
bool BodyCutShort(const HTTPClient* c) {
    return (c->lengthSeen && c->contentRemaining > 0) || c->chunked;
}

} // namespace

HTTPClientChunkLine HTTPClient_ReadChunkSizeLine(const char* bytes, uint32_t length, uint32_t* outSize,
                                                 uint32_t* outConsumed) {
    const uint32_t start = length >= 2 && bytes[0] == '\r' && bytes[1] == '\n' ? 2 : 0;
    const char* line = bytes + start;
    const char* end = static_cast<const char*>(memmem(line, length - start, "\r\n", 2));
    if (end == nullptr)
        return HTTPCLIENT_CHUNK_LINE_INCOMPLETE;
    const uint32_t lineLength = (uint32_t)(end - line);
    if (!HTTPClient_HexToDecimal(line, lineLength, outSize))
        return HTTPCLIENT_CHUNK_LINE_BAD;
    *outConsumed = start + lineLength + 2;
    return HTTPCLIENT_CHUNK_LINE_READ;
}

int32_t HTTPClient_ChunkedLen(HTTPClient* c) {
    uint32_t size = 0;
    uint32_t consumed = 0;
    switch (HTTPClient_ReadChunkSizeLine(c->recvBuffer, c->recvHeld, &size, &consumed)) {
    case HTTPCLIENT_CHUNK_LINE_READ:
        break;
    case HTTPCLIENT_CHUNK_LINE_BAD:
        return ChunkLengthFailed(c);
    case HTTPCLIENT_CHUNK_LINE_INCOMPLETE: {
        // A size line that fills the whole receive buffer is no size line.
        if (c->recvHeld >= HTTPCLIENT_RECV_SIZE)
            return ChunkLengthFailed(c);
        uint32_t length = HTTPCLIENT_RECV_SIZE - c->recvHeld;
        const int32_t result = HTTPClient_Socket_Recv(c, c->recvBuffer + c->recvHeld, &length);
        if (result == HTTPCLIENT_STEP_PEER_CLOSED)
            return ChunkLengthFailed(c);
        if (result != HTTPCLIENT_OK)
            return result;
        c->recvHeld += length;
        return HTTPCLIENT_OK;
    }
    }
    HTTPClient_MoveMem(c, consumed);
    OSTrace("HTTPClient_ChunkedLen(): PTHIS->iHTTPRecvChunkedLen=%d\r\n", (int)size);
    if (size == 0)
        return HTTPCLIENT_STEP_LAST_CHUNK;
    c->chunkRemaining = size;
    c->chunkSizePending = 0;
    return HTTPCLIENT_OK;
}

int32_t HTTPClient_RecvData(HTTPClient* c) {
    uint32_t amount = HTTPCLIENT_READ_UNKNOWN;
    if (c->lengthSeen && c->contentRemaining != 0)
        amount = c->contentRemaining;
    else if (c->chunked && c->chunkRemaining != 0)
        amount = c->chunkRemaining;
    const uint32_t room = c->responseSize - c->received;
    if (amount > room)
        amount = room;

    char* destination = c->response + c->received;
    uint32_t taken = amount;
    if (c->recvHeld > 0) {
        if (taken > c->recvHeld)
            taken = c->recvHeld;
        memcpy(destination, c->recvBuffer, taken);
        HTTPClient_MoveMem(c, taken);
    } else {
        const int32_t result = HTTPClient_Socket_Recv(c, destination, &taken);
        if (result == HTTPCLIENT_STEP_PEER_CLOSED && BodyCutShort(c))
            return HTTPCLIENT_E_RECVERROR;
        if (result != HTTPCLIENT_OK)
            return result;
    }

    if (c->lengthSeen)
        c->contentRemaining -= taken < c->contentRemaining ? taken : c->contentRemaining;
    if (c->chunked)
        c->chunkRemaining -= taken < c->chunkRemaining ? taken : c->chunkRemaining;
    c->received += taken;
    if (c->received >= c->responseSize) {
        // The body promised text with a terminator; keep the buffer a terminated string even so.
        c->response[c->responseSize - 1] = '\0';
        return HTTPCLIENT_E_RESPBUFFULL;
    }
    if (c->lengthSeen && c->contentRemaining == 0)
        return HTTPCLIENT_STEP_ALL_CONTENT;
    if (c->chunked && c->chunkRemaining == 0)
        c->chunkSizePending = 1;
    return HTTPCLIENT_OK;
}

void HTTPClient_MoveMem(HTTPClient* c, uint32_t count) {
    if (count > c->recvHeld)
        count = c->recvHeld;
    // Shifting in place needs no temporary copy, so it cannot fail for want of memory.
    memmove(c->recvBuffer, c->recvBuffer + count, c->recvHeld - count);
    c->recvHeld -= count;
    c->recvBuffer[c->recvHeld] = '\0';
}

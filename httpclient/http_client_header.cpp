// The request header the client sends, and the reading of the response header line by line.
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <arpa/inet.h>

#include "httpclient/http_client_context.h"
#include "devctl/porting/os_trace.h"

namespace {

// Appends to the request header within the room left; text that does not fit is cut off.
void AppendLine(HTTPClient* c, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendLine(HTTPClient* c, const char* format, ...) {
    const uint32_t room = HTTPCLIENT_HEADER_SIZE - c->headerLength;
    if (room <= 1)
        return;
    va_list arguments;
    va_start(arguments, format);
    const int written = vsnprintf(c->header + c->headerLength, room + 1, format, arguments);
    va_end(arguments);
    if (written > 0)
        c->headerLength += (uint32_t)written < room ? (uint32_t)written : room;
}

bool StartsWithNoCase(const char* line, uint32_t length, const char* prefix) {
    const size_t prefixLength = strlen(prefix);
    return length >= prefixLength && strncasecmp(line, prefix, prefixLength) == 0;
}

// A decimal count of at most 32 bits followed by nothing but blanks; anything else is not a length.
bool ParseContentLength(const char* text, uint32_t length, uint32_t* outValue) {
    uint64_t value = 0;
    uint32_t i = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (uint64_t)(text[i] - '0');
        if (value > 0xFFFFFFFFu)
            return false;
    }
    if (i == 0)
        return false;
    for (; i < length; ++i)
        if (text[i] != ' ' && text[i] != '\t')
            return false;
    *outValue = (uint32_t)value;
    return true;
}

// The status sits at column 9, after "HTTP/1.1" (or any eight characters) and a blank.
void ParseStatusLine(HTTPClient* c, const char* line, uint32_t length) {
    const uint32_t column = 9;
    if (length < column + 4 || line[column + 3] != ' ')
        return;
    const char* digits = line + column;
    const int index = HTTPClient_StatusIndex(digits);
    if (index != 0) {
        c->statusIndex = index;
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (digits[i] < 0x30 || digits[i] > 0x3F)
            return;
    OSTrace("HTTPClient_ParseHeaderPerLine(): not process return code=%c%c%c\r\n", digits[0], digits[1],
           digits[2]);
    c->statusIndex = 0;
}

// The empty line: what follows it is body, kept at the front of the receive buffer.
int32_t ParseHeaderEnd(HTTPClient* c) {
    HTTPClient_MoveMem(c, c->parsePosition);
    c->parsePosition = 0;
    const int status = HTTPClient_StatusOfIndex(c->statusIndex);
    if (status == 401)
        return HTTPCLIENT_STATUS_UNAUTHORIZED;
    if (status == 407)
        return HTTPCLIENT_STATUS_PROXY_AUTH;
    if (c->statusIndex == 0)
        return HTTPCLIENT_STATUS_BASE;
    c->clockRestartState = HTTPCLIENT_STATE_RECV_DATA;
    HTTPClient_SetState(c, HTTPCLIENT_STATE_RECV_DATA);
    // The first chunk size is read at once from what arrived with the header: the receive-data state
    // starts with it and receives more only when its line is not complete yet.
    c->chunkSizePending = c->chunked;
    return HTTPCLIENT_OK;
}

} // namespace

void HTTPClient_State_Compose(HTTPClient* c) {
    memset(c->header, 0, sizeof c->header);
    c->headerLength = 0;
    c->headerSent = 0;
    char dotted[INET_ADDRSTRLEN] = "";
    const char* host = c->host;
    if (host[0] == '\0') {
        in_addr address;
        address.s_addr = c->address;
        inet_ntop(AF_INET, &address, dotted, sizeof dotted);
        host = dotted;
    }
    AppendLine(c, "GET %s %s\r\n", c->uri, "HTTP/1.1");
    AppendLine(c, "Accept: */*\r\n");
    AppendLine(c, "Host: %s:%d\r\n", host, (int)c->port);
    if (c->userAgent[0] != '\0')
        AppendLine(c, "User-Agent: %s\r\n", c->userAgent);
    else
        AppendLine(c, "User-Agent: QMTX (ver=%1d%1d)\r\n", 1, 0);
    AppendLine(c, "Pragma: no-cache\r\n");
    AppendLine(c, "Cache-Control: no-cache\r\n");
    AppendLine(c, "Connection: close\r\n");
}

void HTTPClient_ParseHeaderPerLine(HTTPClient* c, const char* line, uint32_t length) {
    static const char kContentLength[] = "Content-Length: ";
    if (StartsWithNoCase(line, length, kContentLength)) {
        const uint32_t skip = sizeof kContentLength - 1;
        uint32_t value = 0;
        // A length that is not a plain 32-bit count is ignored: the body then ends with the connection.
        if (ParseContentLength(line + skip, length - skip, &value)) {
            c->contentRemaining = value;
            c->lengthSeen = 1;
        }
        return;
    }
    if (StartsWithNoCase(line, length, "Transfer-Encoding: chunked")) {
        c->chunked = 1;
        return;
    }
    ParseStatusLine(c, line, length);
}

int32_t HTTPClient_ParseReceivedLines(HTTPClient* c) {
    while (c->state == HTTPCLIENT_STATE_RECV_HEADER) {
        const char* line = c->recvBuffer + c->parsePosition;
        const uint32_t left = c->recvHeld - c->parsePosition;
        const char* end = static_cast<const char*>(memmem(line, left, "\r\n", 2));
        if (end == nullptr)
            break;
        const uint32_t length = (uint32_t)(end - line);
        c->parsePosition += length + 2;
        if (length == 0)
            return ParseHeaderEnd(c);
        HTTPClient_ParseHeaderPerLine(c, line, length);
    }
    // An incomplete last line moves to the front, so the next receive completes it in place.
    HTTPClient_MoveMem(c, c->parsePosition);
    c->parsePosition = 0;
    return HTTPCLIENT_OK;
}

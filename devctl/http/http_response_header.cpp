/*
 * Gathers a response header byte by byte into a caller buffer through HttpHeader_Begin and then
 * HttpHeader_Append, and reads the status code and Content-Length from the finished text. The
 * reader's text stays NUL-terminated after every call.
 */
#include "devctl/http/http_response_header.h"

#include <string.h>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool EndsWith(const HttpHeaderReader* r, const char* tail, uint32_t tailLength) {
    return r->length >= tailLength && memcmp(r->text + r->length - tailLength, tail, tailLength) == 0;
}

} // namespace

void HttpHeader_Begin(HttpHeaderReader* reader, char* buffer) {
    reader->text = buffer;
    reader->length = 0;
    buffer[0] = '\0';
}

HttpHeaderProgress HttpHeader_Append(HttpHeaderReader* r, uint8_t byte) {
    // A full buffer refuses the byte before writing it, so the NUL always has room.
    if (r->length >= HTTP_HEADER_MAX_LENGTH)
        return HTTP_HEADER_TOO_LONG;
    r->text[r->length++] = (char)byte;
    r->text[r->length] = '\0';
    // The end check comes before the limit check, so a header whose last byte reaches the limit
    // still counts as complete.
    if (EndsWith(r, "\r\n\r\n", 4) || EndsWith(r, "\n\n", 2))
        return HTTP_HEADER_COMPLETE;
    return r->length >= HTTP_HEADER_MAX_LENGTH ? HTTP_HEADER_TOO_LONG : HTTP_HEADER_INCOMPLETE;
}

uint32_t HttpHeader_Status(const char* header) {
    const char* p = strstr(header, "HTTP/1.");
    if (p == nullptr)
        return 0;
    // For "HTTP/1.1 401 Unauthorized", p then reads "1 401", and the three digits give 401.
    p += 7;
    if (!IsDigit(p[0]) || p[1] != ' ' || !IsDigit(p[2]) || !IsDigit(p[3]) || !IsDigit(p[4]))
        return 0;
    return (uint32_t)((p[2] - '0') * 100 + (p[3] - '0') * 10 + (p[4] - '0'));
}

uint64_t HttpHeader_ContentLength(const char* header) {
    const char* p = strstr(header, "Content-Length: ");
    if (p == nullptr)
        return 0;
    p += 16;
    uint64_t value = 0;
    bool overflow = false;
    int digits = 0;
    for (; IsDigit(*p); ++p) {
        if (++digits > 20)
            return 0;
        const uint64_t digit = (uint64_t)(*p - '0');
        // On overflow the remaining digits are still consumed, so the CR LF check below still
        // applies.
        if (value > (UINT64_MAX - digit) / 10)
            overflow = true;
        else
            value = value * 10 + digit;
    }
    // The digits must be followed directly by CR LF, so "12 \r\n" or an LF-only line gives 0.
    if (digits == 0 || p[0] != '\r' || p[1] != '\n')
        return 0;
    return overflow ? UINT64_MAX : value;
}

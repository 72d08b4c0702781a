/* Reading a response header (outside input) one byte at a time, and the status code and Content-Length
 * it carries. */
#ifndef SETROVA_HTTP_RESPONSE_HEADER_H
#define SETROVA_HTTP_RESPONSE_HEADER_H

#include <stdint.h>

#include "devctl/http/device_http.h"

/* A header takes at most this many bytes, so that it and its NUL fit the request's 20000-byte buffer. */
#define HTTP_HEADER_MAX_LENGTH (DEVICE_HTTP_HEADER_BUFFER - 1)

typedef enum HttpHeaderProgress {
    HTTP_HEADER_INCOMPLETE, /* more bytes are needed */
    HTTP_HEADER_COMPLETE,   /* the last bytes were CR LF CR LF, or LF LF */
    HTTP_HEADER_TOO_LONG    /* the limit was reached without an end */
} HttpHeaderProgress;

/* The header gathered so far in a caller's buffer of DEVICE_HTTP_HEADER_BUFFER bytes, kept NUL-terminated. */
typedef struct HttpHeaderReader {
    char* text;
    uint32_t length;
} HttpHeaderReader;

void HttpHeader_Begin(HttpHeaderReader* reader, char* buffer);
/* Appends one received byte and says whether the header has ended. */
HttpHeaderProgress HttpHeader_Append(HttpHeaderReader* reader, uint8_t byte);

/* The three-digit status after "HTTP/1.", its version digit and a space; 0 when there is none. */
uint32_t HttpHeader_Status(const char* header);
/* The value of "Content-Length: " (at most 20 digits up to CR LF); 0 when absent or malformed, and
 * UINT64_MAX when it does not fit 64 bits. */
uint64_t HttpHeader_ContentLength(const char* header);

#endif

/* The "Authorization:" and "Proxy-Authorization:" lines of a request, Basic or Digest. */
#ifndef SETROVA_HTTP_AUTHORIZATION_H
#define SETROVA_HTTP_AUTHORIZATION_H

#include <stddef.h>
#include <stdint.h>

#include "devctl/http/http_digest.h"

/* Room for the longest line of a request record: a Digest line whose uri holds a 1024-character path and a
 * 1024-character query, with every other field at its limit. */
#define HTTP_AUTHORIZATION_LINE_SIZE 2700

typedef struct HttpAuthorization {
    uint32_t kind; /* HTTP_AUTH_BASIC or HTTP_AUTH_DIGEST; any other kind gives no line */
    int forProxy;  /* "Proxy-Authorization:" instead of "Authorization:" */
    const char* user;
    const char* password;
    HttpDigestInput digest; /* Digest only; its user and password are taken from above */
} HttpAuthorization;

/* Writes the whole line with its CR LF into out, or an empty text when the user name is empty or the kind is
 * neither Basic nor Digest. Basic carries the Base64 of "user:password" cut at 127 characters. 0, or
 * 0x80000003 when the line does not fit outSize. */
int32_t HttpAuthorization_Format(const HttpAuthorization* authorization, char* out, size_t outSize);

#endif

/* The Digest response of RFC 2617 with MD5, with and without qop, in lower-case hexadecimal. */
#ifndef SETROVA_HTTP_DIGEST_H
#define SETROVA_HTTP_DIGEST_H

#include <stdint.h>

#include "devctl/http/http_md5.h"
#include "devctl/porting/credential_cache.h"

/* What a server's Digest challenge gave us; qop is empty when the server named none. */
typedef struct HttpDigestChallenge {
    char realm[CREDENTIAL_REALM_SIZE];
    char nonce[CREDENTIAL_NONCE_SIZE];
    char qop[CREDENTIAL_QOP_SIZE];
} HttpDigestChallenge;

typedef struct HttpDigestInput {
    const char* user;
    const char* password;
    const HttpDigestChallenge* challenge;
    const char* method; /* "GET", "POST" or "CONNECT" */
    const char* uri;    /* the request target (path, and the query of a GET), or "/" for a CONNECT */
    const char* nc;     /* eight hexadecimal digits; used only with a qop */
    const char* cnonce; /* used only with a qop */
} HttpDigestInput;

/* response = MD5(HA1 ":" nonce ":" nc ":" cnonce ":" qop ":" HA2) with a qop, MD5(HA1 ":" nonce ":" HA2)
 * without, where HA1 = MD5(user ":" realm ":" password) and HA2 = MD5(method ":" uri). */
void HttpDigest_Response(const HttpDigestInput* input, char out[HTTP_MD5_HEX_SIZE]);

/* The client nonce for a fresh challenge: the MD5 of "%08lx%08lx" formed from the current time in seconds
 * and its milliseconds. */
void HttpDigest_MakeClientNonce(uint32_t seconds, uint32_t milliseconds, char out[HTTP_MD5_HEX_SIZE]);

/* The nonce count text, "%08x". */
void HttpDigest_FormatNonceCount(uint32_t count, char out[9]);

#endif

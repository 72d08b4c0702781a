/* What one request knows about the authentication of one side (the device, or the proxy): the kind it
 * sends, the Digest values, and the credential-cache entry it holds. Used only on the service thread. */
#ifndef SETROVA_HTTP_CREDENTIALS_H
#define SETROVA_HTTP_CREDENTIALS_H

#include <stdint.h>

#include "devctl/http/device_http.h"
#include "devctl/http/http_authorization.h"
#include "devctl/porting/credential_cache.h"

typedef struct HttpAuthSide {
    uint32_t kind; /* HTTP_AUTH_NONE_KNOWN until a challenge or the cache says */
    HttpDigestChallenge challenge;
    char cnonce[CREDENTIAL_CNONCE_SIZE];
    uint32_t nonceCount;
    CredentialEntry* entry; /* the cache entry in use (its use count raised), or NULL */
    int staleRetried;       /* one retry after a stale nonce has been made */
    /* Kept whole even when longer than the cache allows: the cache then refuses it rather than cutting it
     * into the key of another host. */
    char hostKey[DEVICE_HTTP_PREFIX_SIZE];
    const char* user;
    const char* password;
    int forProxy;
} HttpAuthSide;

/* Starts a side with nothing known. The user and password must outlive the side. */
void HttpAuthSide_Begin(HttpAuthSide* side, const char* hostKey, const char* user, const char* password,
                        int forProxy);

/* Takes a fresh challenge after a refusal: nonce count 1 and a client nonce from the current time. */
void HttpAuthSide_TakeChallenge(HttpAuthSide* side, uint32_t kind, const HttpDigestChallenge* challenge);

/* The authorisation line for the next request (method and uri as they enter the Digest), or "" when nothing
 * is known or no user is set. When nothing is known yet, an entry of the cache whose host key matches and
 * whose directory begins `path` is taken: its kind and values, and its nonce count raised by one. */
int32_t HttpAuthSide_Line(HttpAuthSide* side, CredentialCache* cache, const char* path, const char* method,
                          const char* uri, char* out, size_t outSize);

/* After a 200: the entry in use stays; credentials that worked without one are stored for `path`. */
void HttpAuthSide_Confirm(HttpAuthSide* side, CredentialCache* cache, const char* path);
/* After a refusal or an error status: the entry in use is forgotten, so the next request to that host
 * starts without credentials. */
void HttpAuthSide_Drop(HttpAuthSide* side, CredentialCache* cache);
/* When the request ends: gives back the entry it held. */
void HttpAuthSide_End(HttpAuthSide* side);

#endif

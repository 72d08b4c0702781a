/* The HTTP credential cache of one asynchronous socket service: what authentication worked for a host and
 * directory, so that later requests under that directory send their credentials at once.
 *
 * At most 512 entries; when full, an entry no longer in use is recycled. Created with the service
 * (CredentialCache_Create) and freed with it (CredentialCache_Release, which clears the pointer). Used only
 * on the service thread, so it has no lock. */
#ifndef SETROVA_CREDENTIAL_CACHE_H
#define SETROVA_CREDENTIAL_CACHE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CREDENTIAL_MAX_ENTRIES 512
#define CREDENTIAL_HOST_KEY_SIZE 137 /* "%s:%d" or the proxy prefix, up to 136 characters */
#define CREDENTIAL_DIRECTORY_SIZE 1025
#define CREDENTIAL_REALM_SIZE 51
#define CREDENTIAL_NONCE_SIZE 101
#define CREDENTIAL_QOP_SIZE 11
#define CREDENTIAL_CNONCE_SIZE 33

#define HTTP_AUTH_BASIC 0
#define HTTP_AUTH_DIGEST 1
#define HTTP_AUTH_NONE_KNOWN 9

typedef struct CredentialEntry {
    char hostKey[CREDENTIAL_HOST_KEY_SIZE];     /* compared without regard to case */
    char directory[CREDENTIAL_DIRECTORY_SIZE];  /* request path up to and including its last "/" */
    uint32_t kind;                              /* HTTP_AUTH_BASIC or HTTP_AUTH_DIGEST */
    char realm[CREDENTIAL_REALM_SIZE];
    char nonce[CREDENTIAL_NONCE_SIZE];
    char qop[CREDENTIAL_QOP_SIZE];
    char cnonce[CREDENTIAL_CNONCE_SIZE];
    uint32_t nonceCount; /* starts at 1, goes up by one each time the entry is used */
    uint32_t useCount;   /* requests holding the entry now */
} CredentialEntry;

typedef struct CredentialCache CredentialCache;

int32_t CredentialCache_Create(CredentialCache** outCache);
int32_t CredentialCache_Release(CredentialCache** cache);

/* The entry whose host key matches and whose directory the path begins with, or NULL. */
CredentialEntry* CredentialCache_Find(CredentialCache* cache, const char* hostKey, const char* path);
/* Stores (or replaces) the entry for hostKey and the directory of `path`; NULL when every entry is in use. */
CredentialEntry* CredentialCache_Store(CredentialCache* cache, const char* hostKey, const char* path,
                                       const CredentialEntry* values);
/* Forgets an entry (after a refusal): the next request to that host starts without credentials. */
void CredentialCache_Drop(CredentialCache* cache, CredentialEntry* entry);

#ifdef __cplusplus
}
#endif

#endif

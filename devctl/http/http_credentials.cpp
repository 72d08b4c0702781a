/*
 * Keeps one side's authentication state, device or proxy, for a single request and ties it to the
 * shared credential cache. A side starts with no known kind; before a send it may borrow a cached
 * entry for its host and path, counting itself in that entry's useCount, and then formats its
 * header line. A challenge from the server replaces the known values with a fresh client nonce,
 * credentials that succeeded are stored back, and the borrowed entry is finally dropped or given
 * back. Every later touch of a borrowed entry first checks that the slot still holds the same
 * credentials.
 */
#include "devctl/http/http_credentials.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "base/os_result.h"
#include "devctl/porting/os_time.h"

namespace {

// Another request may have dropped the entry this one holds, and the slot may since carry other
// credentials; only an entry that still looks like the one taken is touched again.
bool StillHeld(const HttpAuthSide* side) {
    const CredentialEntry* e = side->entry;
    // The entry must still be in use and carry the same kind and host key, the host compared
    // without regard to letter case.
    return e != nullptr && e->useCount > 0 && e->kind == side->kind &&
           strcasecmp(e->hostKey, side->hostKey) == 0;
}

void TakeCacheEntry(HttpAuthSide* side, CredentialEntry* entry) {
    side->entry = entry;
    // The raised useCount marks the entry as borrowed by this request until HttpAuthSide_End gives
    // it back.
    ++entry->useCount;
    side->kind = entry->kind;
    snprintf(side->challenge.realm, sizeof side->challenge.realm, "%s", entry->realm);
    snprintf(side->challenge.nonce, sizeof side->challenge.nonce, "%s", entry->nonce);
    snprintf(side->challenge.qop, sizeof side->challenge.qop, "%s", entry->qop);
    snprintf(side->cnonce, sizeof side->cnonce, "%s", entry->cnonce);
    // Each borrowing advances the entry's shared nonce count, so successive requests on one entry
    // send rising counts: an entry at 3 gives this request 4.
    side->nonceCount = ++entry->nonceCount;
}

} // namespace

void HttpAuthSide_Begin(HttpAuthSide* side, const char* hostKey, const char* user, const char* password,
                        int forProxy) {
    // Clearing the whole side leaves no borrowed entry and an empty challenge until the cache or a
    // server fills them.
    memset(side, 0, sizeof *side);
    side->kind = HTTP_AUTH_NONE_KNOWN;
    snprintf(side->hostKey, sizeof side->hostKey, "%s", hostKey);
    side->user = user;
    side->password = password;
    side->forProxy = forProxy;
}

void HttpAuthSide_TakeChallenge(HttpAuthSide* side, uint32_t kind, const HttpDigestChallenge* challenge) {
    side->kind = kind;
    if (challenge != nullptr)
        side->challenge = *challenge;
    uint32_t seconds = 0;
    uint32_t milliseconds = 0;
    OSTime_GetCurrentTime(&seconds, &milliseconds);
    // A new challenge starts a new client nonce and restarts the nonce count at 1, because the
    // server's nonce has changed.
    HttpDigest_MakeClientNonce(seconds, milliseconds, side->cnonce);
    side->nonceCount = 1;
}

int32_t HttpAuthSide_Line(HttpAuthSide* side, CredentialCache* cache, const char* path, const char* method,
                          const char* uri, char* out, size_t outSize) {
    out[0] = '\0';
    // Without a user name there is no line, and the cache is not consulted.
    if (side->user[0] == '\0')
        return OS_OK;
    // The cache is asked only while no challenge is known and nothing is borrowed, so a retry
    // after a challenge uses that challenge rather than cached values.
    if (side->kind == HTTP_AUTH_NONE_KNOWN && side->entry == nullptr) {
        CredentialEntry* entry = CredentialCache_Find(cache, side->hostKey, path);
        if (entry != nullptr)
            TakeCacheEntry(side, entry);
    }
    char nc[9];
    // Nine bytes hold the eight-character nonce count and its NUL.
    HttpDigest_FormatNonceCount(side->nonceCount, nc);
    HttpAuthorization authorization = {};
    authorization.kind = side->kind;
    authorization.forProxy = side->forProxy;
    authorization.user = side->user;
    authorization.password = side->password;
    authorization.digest.challenge = &side->challenge;
    authorization.digest.method = method;
    authorization.digest.uri = uri;
    authorization.digest.nc = nc;
    authorization.digest.cnonce = side->cnonce;
    return HttpAuthorization_Format(&authorization, out, outSize);
}

void HttpAuthSide_Confirm(HttpAuthSide* side, CredentialCache* cache, const char* path) {
    // Only credentials learned from a challenge in this request are stored: a side that borrowed
    // an entry, has no user name or knows neither Basic nor Digest stores nothing.
    if (side->entry != nullptr || side->user[0] == '\0' ||
        (side->kind != HTTP_AUTH_BASIC && side->kind != HTTP_AUTH_DIGEST))
        return;
    CredentialEntry values = {};
    values.kind = side->kind;
    snprintf(values.realm, sizeof values.realm, "%s", side->challenge.realm);
    snprintf(values.nonce, sizeof values.nonce, "%s", side->challenge.nonce);
    snprintf(values.qop, sizeof values.qop, "%s", side->challenge.qop);
    snprintf(values.cnonce, sizeof values.cnonce, "%s", side->cnonce);
    values.nonceCount = side->nonceCount;
    // A full cache of entries in use stores nothing; the next request then asks again.
    CredentialCache_Store(cache, side->hostKey, path, &values);
}

void HttpAuthSide_Drop(HttpAuthSide* side, CredentialCache* cache) {
    // The entry pointer is cleared either way, so a later HttpAuthSide_End does nothing to the
    // dropped slot.
    if (StillHeld(side))
        CredentialCache_Drop(cache, side->entry);
    side->entry = nullptr;
}

void HttpAuthSide_End(HttpAuthSide* side) {
    // Gives back the use taken in TakeCacheEntry, only if the slot still holds the same
    // credentials.
    if (StillHeld(side))
        --side->entry->useCount;
    side->entry = nullptr;
}

/*
 * Reads the authentication challenge out of a raw, NUL-terminated response header. The Digest line
 * is found by exact spelling, then realm, nonce and qop are searched for only between the line's
 * start and its CR, LF or NUL. Each quoted value is copied only when its closing quote lies on
 * that line and the value fits its field. Parsing fills a local record and copies it out only when
 * realm and nonce were both taken, so a failed parse leaves *out as it was.
 */
#include "devctl/http/http_challenge.h"

#include <string.h>

namespace {

struct ChallengeLine {
    const char* begin;
    const char* end; // the CR, LF or NUL that ends the line
};

// Finds the Digest challenge in either of its two spellings; the values are read only from its own line,
// so another header cannot lend it a realm or nonce.
bool FindDigestLine(const char* header, HttpChallengeSource source, ChallengeLine* line) {
    static const char* const kDevice[] = {"WWW-Authenticate: Digest", "www-authenticate: Digest"};
    static const char* const kProxy[] = {"Proxy-Authenticate: Digest", "Proxy-authenticate: Digest"};
    const char* const* spellings = source == HTTP_CHALLENGE_PROXY ? kProxy : kDevice;
    // The first spelling found wins; matching is exact, so other letter-case variants of the field
    // name give no challenge.
    for (int i = 0; i < 2; ++i) {
        const char* found = strstr(header, spellings[i]);
        if (found != nullptr) {
            line->begin = found;
            line->end = found + strcspn(found, "\r\n");
            return true;
        }
    }
    return false;
}

const char* FindInLine(const ChallengeLine& line, const char* text) {
    const size_t length = strlen(text);
    // The bound p + length <= line.end keeps both the search and the comparison inside the line,
    // never reading past its end.
    for (const char* p = line.begin; p + length <= line.end; ++p) {
        if (memcmp(p, text, length) == 0)
            return p;
    }
    return nullptr;
}

enum class ValueRead { kAbsent, kTaken, kBroken };

// Copies the quoted value after `key` (which ends with the opening quote) into out[0..size).
ValueRead TakeQuoted(const ChallengeLine& line, const char* key, char* out, size_t size) {
    const char* start = FindInLine(line, key);
    if (start == nullptr)
        return ValueRead::kAbsent;
    start += strlen(key);
    // The closing quote is searched for only up to the line's end; a value of size characters or
    // more is broken, since one byte is kept for the NUL.
    const char* close = static_cast<const char*>(memchr(start, '"', (size_t)(line.end - start)));
    if (close == nullptr || (size_t)(close - start) >= size)
        return ValueRead::kBroken;
    memcpy(out, start, (size_t)(close - start));
    out[close - start] = '\0';
    return ValueRead::kTaken;
}

} // namespace

// Basic is detected anywhere in the header by one exact spelling per source, not confined to a
// single line.
int HttpChallenge_WantsBasic(const char* header, HttpChallengeSource source) {
    return strstr(header, source == HTTP_CHALLENGE_PROXY ? "Proxy-Authenticate: Basic"
                                                         : "WWW-Authenticate: Basic") != nullptr;
}

int HttpChallenge_ParseDigest(const char* header, HttpChallengeSource source, HttpDigestChallenge* out) {
    ChallengeLine line;
    HttpDigestChallenge parsed;
    if (!FindDigestLine(header, source, &line))
        return 0;
    if (TakeQuoted(line, "realm=\"", parsed.realm, sizeof parsed.realm) != ValueRead::kTaken)
        return 0;
    if (TakeQuoted(line, "nonce=\"", parsed.nonce, sizeof parsed.nonce) != ValueRead::kTaken)
        return 0;
    // qop is optional: absent leaves it empty, but present with a missing quote or an over-long
    // value fails the whole parse.
    switch (TakeQuoted(line, "qop=\"", parsed.qop, sizeof parsed.qop)) {
    case ValueRead::kAbsent:
        parsed.qop[0] = '\0';
        break;
    case ValueRead::kTaken:
        break;
    case ValueRead::kBroken:
        return 0;
    }
    *out = parsed;
    return 1;
}

int HttpChallenge_IsStale(const char* header, HttpChallengeSource source) {
    ChallengeLine line;
    // stale=true counts only when it stands on the Digest line itself.
    return FindDigestLine(header, source, &line) && FindInLine(line, "stale=true") != nullptr;
}

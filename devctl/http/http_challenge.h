/* Reading a server's authentication challenge out of a response header (outside input: every value is
 * bounded by its field). */
#ifndef SETROVA_HTTP_CHALLENGE_H
#define SETROVA_HTTP_CHALLENGE_H

#include <stdint.h>

#include "devctl/http/http_digest.h"

/* The device's challenge ("WWW-Authenticate") or the proxy's ("Proxy-Authenticate"). */
typedef enum HttpChallengeSource { HTTP_CHALLENGE_DEVICE, HTTP_CHALLENGE_PROXY } HttpChallengeSource;

/* Non-zero when the NUL-terminated header asks for Basic ("WWW-Authenticate: Basic" or
 * "Proxy-Authenticate: Basic"). */
int HttpChallenge_WantsBasic(const char* header, HttpChallengeSource source);

/* Finds "WWW-Authenticate: Digest" or "www-authenticate: Digest" (for the proxy "Proxy-Authenticate: Digest"
 * or "Proxy-authenticate: Digest") and takes realm (at most 50 characters), nonce (at most 100) and the
 * optional qop (at most 10, empty when absent) from between the quotes that follow realm=", nonce=" and
 * qop=" on that header line. Returns 1 with *out filled, or 0 when there is no such challenge, realm or
 * nonce is missing, a closing quote is missing or a value is too long. */
int HttpChallenge_ParseDigest(const char* header, HttpChallengeSource source, HttpDigestChallenge* out);

/* Non-zero when the Digest challenge line carries stale=true: the nonce expired, the credentials did not. */
int HttpChallenge_IsStale(const char* header, HttpChallengeSource source);

#endif

/*
 * Builds the whole Authorization or Proxy-Authorization header line with its CR LF. Basic carries
 * the Base64 of "user:password"; Digest carries the response computed by HttpDigest_Response from
 * the challenge, method, uri, nonce count and client nonce. An empty user name or an unknown kind
 * gives an empty line and success, and a line that does not fit leaves out empty with
 * OS_E_BAD_ARGUMENT.
 */
#include "devctl/http/http_authorization.h"

#include <stdio.h>
#include <string.h>

#include "base/os_result.h"
#include "devctl/http/http_base64.h"

namespace {

// snprintf returns the length it wanted to write, so a value of outSize or more means the line was
// cut; the cut text is erased so no partial header line is ever sent.
int32_t FinishLine(int written, char* out, size_t outSize) {
    if (written < 0 || (size_t)written >= outSize) {
        out[0] = '\0';
        return OS_E_BAD_ARGUMENT;
    }
    return OS_OK;
}

int32_t FormatBasic(const HttpAuthorization* a, const char* field, char* out, size_t outSize) {
    // A longer pair is cut silently rather than refused; 127 characters encode to (127+2)/3*4 =
    // 172 characters, which with the NUL fits the 176-byte buffer.
    char pair[128]; // "user:password", cut at 127 characters
    snprintf(pair, sizeof pair, "%s:%s", a->user, a->password);
    char encoded[176];
    HttpBase64_Encode(reinterpret_cast<const uint8_t*>(pair), strlen(pair), encoded, sizeof encoded);
    return FinishLine(snprintf(out, outSize, "%s: Basic %s\r\n", field, encoded), out, outSize);
}

int32_t FormatDigest(const HttpAuthorization* a, const char* field, char* out, size_t outSize) {
    HttpDigestInput input = a->digest;
    input.user = a->user;
    input.password = a->password;
    char response[HTTP_MD5_HEX_SIZE];
    HttpDigest_Response(&input, response);
    const HttpDigestChallenge& c = *input.challenge;
    int written;
    // With qop the line must also carry qop, nc and cnonce, which the response was computed over;
    // without qop the older form has only realm, nonce, uri and response.
    if (c.qop[0] != '\0') {
        written =
            snprintf(out, outSize,
                     "%s: Digest username=\"%s\",realm=\"%s\",nonce=\"%s\",uri=\"%s\",qop=\"%s\",nc=%s,"
                     "cnonce=\"%s\",response=\"%s\"\r\n",
                     field, input.user, c.realm, c.nonce, input.uri, c.qop, input.nc, input.cnonce, response);
    } else {
        written =
            snprintf(out, outSize,
                     "%s: Digest username=\"%s\",realm=\"%s\",nonce=\"%s\",uri=\"%s\",response=\"%s\"\r\n",
                     field, input.user, c.realm, c.nonce, input.uri, response);
    }
    return FinishLine(written, out, outSize);
}

} // namespace

int32_t HttpAuthorization_Format(const HttpAuthorization* a, char* out, size_t outSize) {
    if (outSize == 0)
        return OS_E_BAD_ARGUMENT;
    out[0] = '\0';
    if (a->user == nullptr || a->user[0] == '\0')
        return OS_OK;
    const char* field = a->forProxy ? "Proxy-Authorization" : "Authorization";
    switch (a->kind) {
    case HTTP_AUTH_BASIC:
        return FormatBasic(a, field, out, outSize);
    case HTTP_AUTH_DIGEST:
        return FormatDigest(a, field, out, outSize);
    default:
        return OS_OK;
    }
}

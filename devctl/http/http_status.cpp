#include "devctl/http/http_status.h"

#include "devctl/http/http_challenge.h"
#include "devctl/http/http_response_header.h"

namespace {

// A stale nonce means the credentials were right and only the nonce expired. One new try per request
// follows it, so a server that calls every nonce stale cannot keep the request going for ever.
bool MayRetryStale(HttpAuthSide* side, const char* header, HttpChallengeSource source) {
    if (side->staleRetried || !HttpChallenge_IsStale(header, source))
        return false;
    side->staleRetried = 1;
    return true;
}

// A device that rebooted has forgotten the nonces it gave out, and some refuse an old one without calling it
// stale. Digest values taken from the credential cache therefore prove nothing about the password: the
// refusal of such an attempt earns one try with the fresh challenge. That try holds no cache entry (the
// refused one is dropped), so a second refusal ends the request.
bool MayRetryAfterCachedDigest(const HttpAuthSide* side) {
    return side->entry != nullptr;
}

// The device asked for credentials (401).
int32_t OnDeviceChallenge(const char* header, HttpAuthSide* device) {
    HttpDigestChallenge challenge;
    uint32_t kind = HTTP_AUTH_BASIC;
    if (!HttpChallenge_WantsBasic(header, HTTP_CHALLENGE_DEVICE)) {
        if (!HttpChallenge_ParseDigest(header, HTTP_CHALLENGE_DEVICE, &challenge))
            return DEVICE_HTTP_E_REFUSED;
        kind = HTTP_AUTH_DIGEST;
    }
    if (kind == device->kind &&
        !(kind == HTTP_AUTH_DIGEST &&
          (MayRetryStale(device, header, HTTP_CHALLENGE_DEVICE) || MayRetryAfterCachedDigest(device))))
        return DEVICE_HTTP_E_REFUSED;
    HttpAuthSide_TakeChallenge(device, kind, kind == HTTP_AUTH_DIGEST ? &challenge : nullptr);
    return DEVICE_HTTP_RETRY_WITH_CREDENTIALS;
}

// The proxy asked for credentials (407).
int32_t OnProxyChallenge(const char* header, HttpAuthSide* proxy) {
    if (HttpChallenge_WantsBasic(header, HTTP_CHALLENGE_PROXY)) {
        if (proxy->kind == HTTP_AUTH_BASIC)
            return DEVICE_HTTP_E_REFUSED;
        HttpAuthSide_TakeChallenge(proxy, HTTP_AUTH_BASIC, nullptr);
        return DEVICE_HTTP_RETRY_WITH_CREDENTIALS;
    }
    HttpDigestChallenge challenge;
    if (!HttpChallenge_ParseDigest(header, HTTP_CHALLENGE_PROXY, &challenge))
        return DEVICE_HTTP_E_REFUSED;
    if (proxy->kind == HTTP_AUTH_DIGEST && !MayRetryStale(proxy, header, HTTP_CHALLENGE_PROXY))
        return DEVICE_HTTP_E_REFUSED;
    HttpAuthSide_TakeChallenge(proxy, HTTP_AUTH_DIGEST, &challenge);
    return DEVICE_HTTP_RETRY_WITH_CREDENTIALS;
}

int32_t CodeOfErrorStatus(uint32_t status) {
    switch (status) {
    case 404:
        return DEVICE_HTTP_E_NOT_FOUND;
    case 403:
        return DEVICE_HTTP_E_FORBIDDEN;
    case 503:
        return DEVICE_HTTP_E_UNAVAILABLE;
    case 405:
        return DEVICE_HTTP_E_METHOD;
    case 500:
        return DEVICE_HTTP_E_SERVER_ERROR;
    default:
        return DEVICE_HTTP_E_STATUS;
    }
}

} // namespace

HttpStatusOutcome HttpStatus_Evaluate(const char* header, int viaProxy, HttpAuthSide* device,
                                      HttpAuthSide* proxy) {
    HttpStatusOutcome outcome = {};
    outcome.status = HttpHeader_Status(header);
    switch (outcome.status) {
    case 0:
        outcome.result = viaProxy ? DEVICE_HTTP_E_PROXY_BAD_HEADER : DEVICE_HTTP_E_BAD_HEADER;
        break;
    case 200:
        outcome.result = 0;
        break;
    case 401:
        outcome.dropDeviceEntry = 1;
        outcome.result = OnDeviceChallenge(header, device);
        break;
    case 407:
        outcome.dropProxyEntry = 1;
        outcome.result = OnProxyChallenge(header, proxy);
        break;
    default:
        outcome.dropDeviceEntry = 1;
        outcome.dropProxyEntry = 1;
        outcome.result = CodeOfErrorStatus(outcome.status);
        break;
    }
    return outcome;
}

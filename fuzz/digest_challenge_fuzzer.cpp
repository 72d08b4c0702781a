// libFuzzer target: the Digest challenge of a 401 or 407 header, and the authorisation line built from it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "devctl/http/http_authorization.h"
#include "devctl/http/http_challenge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string header(reinterpret_cast<const char*>(data), size); // terminated, as the reader keeps it
    HttpChallenge_WantsBasic(header.c_str(), HTTP_CHALLENGE_DEVICE);
    for (HttpChallengeSource source : {HTTP_CHALLENGE_DEVICE, HTTP_CHALLENGE_PROXY}) {
        HttpChallenge_IsStale(header.c_str(), source);
        HttpDigestChallenge challenge;
        if (!HttpChallenge_ParseDigest(header.c_str(), source, &challenge))
            continue;
        if (std::strlen(challenge.realm) > 50 || std::strlen(challenge.nonce) > 100 ||
            std::strlen(challenge.qop) > 10)
            __builtin_trap();
        HttpAuthorization a = {};
        a.kind = HTTP_AUTH_DIGEST;
        a.forProxy = source == HTTP_CHALLENGE_PROXY;
        a.user = "root";
        a.password = "pw";
        a.digest = {nullptr,
                    nullptr,
                    &challenge,
                    "GET",
                    "/cgi-bin/admin/getparam.cgi",
                    "00000001",
                    "0123456789abcdef0123456789abcdef"};
        char line[HTTP_AUTHORIZATION_LINE_SIZE];
        // The longest challenge still fits the line; a value never carries a quote, CR or LF into it.
        if (HttpAuthorization_Format(&a, line, sizeof line) != 0 || std::strpbrk(challenge.realm, "\"\r\n") ||
            std::strpbrk(challenge.nonce, "\"\r\n") || std::strpbrk(challenge.qop, "\"\r\n"))
            __builtin_trap();
    }
    return 0;
}

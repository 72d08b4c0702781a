/*
 * Computes RFC 2617 MD5 Digest responses, along with the client nonce and nonce count that go with
 * them, each as lower-case hexadecimal from HttpMd5_Hex.
 */
#include "devctl/http/http_digest.h"

#include <stdio.h>
#include <string.h>

#include <string>

namespace {

std::string Md5Of(const std::string& text) {
    char hex[HTTP_MD5_HEX_SIZE];
    HttpMd5_Hex(text.data(), text.size(), hex);
    return hex;
}

} // namespace

void HttpDigest_Response(const HttpDigestInput* in, char out[HTTP_MD5_HEX_SIZE]) {
    const HttpDigestChallenge& c = *in->challenge;
    const std::string ha1 = Md5Of(std::string(in->user) + ":" + c.realm + ":" + in->password);
    const std::string ha2 = Md5Of(std::string(in->method) + ":" + in->uri);
    std::string text = ha1 + ":" + c.nonce + ":";
    // With a qop, nc, cnonce and qop are placed between the nonce and HA2; an empty qop gives the
    // nonce-only form.
    if (c.qop[0] != '\0')
        text += std::string(in->nc) + ":" + in->cnonce + ":" + c.qop + ":";
    text += ha2;
    HttpMd5_Hex(text.data(), text.size(), out);
}

void HttpDigest_MakeClientNonce(uint32_t seconds, uint32_t milliseconds, char out[HTTP_MD5_HEX_SIZE]) {
    char text[17];
    // Two eight-digit hexadecimal fields make 16 characters plus the NUL, which fills text
    // exactly.
    snprintf(text, sizeof text, "%08lx%08lx", (unsigned long)seconds, (unsigned long)milliseconds);
    HttpMd5_Hex(text, strlen(text), out);
}

void HttpDigest_FormatNonceCount(uint32_t count, char out[9]) {
    snprintf(out, 9, "%08x", (unsigned)count);
}

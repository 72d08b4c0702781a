/*
 * Encodes bytes as Base64 with the standard alphabet and "=" padding, refusing up front when the
 * whole encoding and its NUL do not fit, so the output is never cut.
 */
#include "devctl/http/http_base64.h"

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

size_t HttpBase64_Encode(const uint8_t* data, size_t length, char* out, size_t outSize) {
    // Each started group of three bytes gives four characters: 5 bytes give (5+2)/3*4 = 8
    // characters and need an outSize of at least 9.
    const size_t needed = (length + 2) / 3 * 4;
    if (outSize == 0)
        return 0;
    out[0] = '\0';
    if (needed + 1 > outSize)
        return 0;
    size_t o = 0;
    for (size_t i = 0; i < length; i += 3) {
        // Three input bytes become four six-bit groups; a short last group is padded with "=".
        const uint32_t left = (uint32_t)(length - i);
        const uint32_t b0 = data[i];
        const uint32_t b1 = left > 1 ? data[i + 1] : 0;
        const uint32_t b2 = left > 2 ? data[i + 2] : 0;
        const uint32_t triple = (b0 << 16) | (b1 << 8) | b2;
        out[o++] = kAlphabet[(triple >> 18) & 0x3F];
        out[o++] = kAlphabet[(triple >> 12) & 0x3F];
        // With one byte left both of the last two characters are "=", with two left only the last.
        out[o++] = left > 1 ? kAlphabet[(triple >> 6) & 0x3F] : '=';
        out[o++] = left > 2 ? kAlphabet[triple & 0x3F] : '=';
    }
    out[o] = '\0';
    return o;
}

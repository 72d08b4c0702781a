#include "devctl/param/param_utf8.h"

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Checks the continuation bytes of a sequence of `length` bytes; the second byte must also lie within
// [secondLow, secondHigh], which rules out overlong forms, surrogates and code points beyond U+10FFFF.
bool IsValidSequence(const unsigned char* text, size_t remaining, size_t length, unsigned char secondLow,
                     unsigned char secondHigh) {
    if (remaining < length || text[1] < secondLow || text[1] > secondHigh)
        return false;
    for (size_t i = 1; i < length; ++i) {
        if (!IsContinuation(text[i]))
            return false;
    }
    return true;
}

} // namespace

size_t ParamUtf8_Character(const unsigned char* text, size_t remaining, uint32_t* outUnits) {
    *outUnits = 1;
    const unsigned char lead = text[0];
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return IsValidSequence(text, remaining, 2, 0x80, 0xBF) ? 2 : 1;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return IsValidSequence(text, remaining, 3, low, high) ? 3 : 1;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        if (!IsValidSequence(text, remaining, 4, low, high))
            return 1;
        *outUnits = 2;
        return 4;
    }
    return 1;
}

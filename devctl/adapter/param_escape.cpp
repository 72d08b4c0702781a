#include "devctl/adapter/param_escape.h"

#include <cstring>

#include "base/os_result.h"

namespace {

bool PassesUnescaped(unsigned char c) {
    // Bytes of 0x80 and above are the parts of multi-byte UTF-8 characters. Each is judged on its own: the
    // byte after one is not passed along blindly, because in a broken sequence it could be a raw "&", "=",
    // CR or the terminating NUL, which would add parameters to the device request or run past the value.
    if (c >= 0x80)
        return true;
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

} // namespace

int32_t ParamEscape_Value(const char* value, char* out, size_t outSize, size_t* outLength) {
    if (value == nullptr || out == nullptr || outSize == 0)
        return OS_E_BAD_ARGUMENT;
    out[0] = '\0';
    const size_t valueLength = strnlen(value, PARAM_ESCAPE_INPUT_MAX + 1);
    if (valueLength > PARAM_ESCAPE_INPUT_MAX)
        return OS_E_BAD_ARGUMENT;
    static const char kHex[] = "0123456789abcdef";
    size_t length = 0;
    for (size_t i = 0; i < valueLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        const size_t needed = PassesUnescaped(c) ? 1 : 3;
        if (length + needed >= outSize) {
            out[0] = '\0';
            return OS_E_BAD_ARGUMENT;
        }
        if (needed == 1) {
            out[length++] = static_cast<char>(c);
        } else {
            out[length++] = '%';
            out[length++] = kHex[c >> 4];
            out[length++] = kHex[c & 0x0F];
        }
    }
    out[length] = '\0';
    if (outLength != nullptr)
        *outLength = length;
    return OS_OK;
}

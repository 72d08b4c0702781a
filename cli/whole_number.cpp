/*
 * Accepts the text only when strtoul used all of it and set no error, and the value lies from min
 * to max inclusive.
 */
#include "cli/whole_number.h"

#include <cerrno>
#include <cstdlib>

bool ParseWholeNumber(const char* text, uint32_t min, uint32_t max, uint32_t* out) {
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (!*text || *end || errno || value < min || value > max)
        return false;
    *out = static_cast<uint32_t>(value);
    return true;
}

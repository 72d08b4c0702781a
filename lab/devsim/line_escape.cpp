/*
 * Turns text into one blank-free log word: each byte up to 0x20 or from 0x7f on becomes %XX, so a
 * space gives %20.
 */
#include "lab/devsim/line_escape.h"

#include <cstdio>

namespace devsim {

std::string EscapeForLog(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c <= 0x20 || c >= 0x7f) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

} // namespace devsim

/*
 * Copies device text byte by byte, but each byte below 0x20 and DEL becomes \xNN in upper-case
 * hex; for example, byte 0x1B becomes the four characters \x1B.
 */
#include "cli/terminal_text.h"

#include <cstdio>

std::string TerminalText(const std::string& deviceText) {
    constexpr unsigned char kFirstPrintable = 0x20;
    constexpr unsigned char kDelete = 0x7F;
    std::string shown;
    for (const char c : deviceText) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < kFirstPrintable || byte == kDelete) {
            // Four characters plus the terminating NUL fill the buffer exactly.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

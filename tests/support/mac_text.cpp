/*
 * Turns each two-digit hex pair into one byte, in order.
 */
#include "tests/support/mac_text.h"

void MacBytesOf(const std::string& macHex, uint8_t bytes[6]) {
    for (size_t i = 0; i < 6; ++i)
        bytes[i] = static_cast<uint8_t>(std::stoul(macHex.substr(2 * i, 2), nullptr, 16));
}

// MAC addresses as the lab's device lines write them: 12 hex digits without separators.
#ifndef SETROVA_TESTS_SUPPORT_MAC_TEXT_H
#define SETROVA_TESTS_SUPPORT_MAC_TEXT_H

#include <cstdint>
#include <string>

// The six bytes of `macHex` (12 hex digits), as a device record holds them.
void MacBytesOf(const std::string& macHex, uint8_t bytes[6]);

#endif

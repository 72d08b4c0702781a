// How long a UTF-8 text is: in characters, and in bytes of the PC's local 8-bit code page.
#ifndef SETROVA_SETTINGS_TEXT_LENGTH_H
#define SETROVA_SETTINGS_TEXT_LENGTH_H

#include <cstddef>
#include <string>

// The number of characters of UTF-8 text: every byte that does not continue a multi-byte character.
std::size_t Utf8_CharacterCount(const std::string& text);

// The number of bytes UTF-8 text takes in the character set of the LC_CTYPE locale (nl_langinfo(CODESET)).
// A character that set cannot hold, or a byte that is no UTF-8, counts as one replacement byte. When the
// locale's set has no converter the UTF-8 bytes are counted.
std::size_t LocalCodePage_ByteCount(const std::string& text);

#endif

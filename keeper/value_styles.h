// How devices spell the values the keeper reads and writes back: booleans in seven spellings, wireless
// enumerations in three letter cases, and ASCII WEP keys that some firmware stores as hexadecimal text.
// Pure functions over texts.
#ifndef SETROVA_KEEPER_VALUE_STYLES_H
#define SETROVA_KEEPER_VALUE_STYLES_H

#include <initializer_list>
#include <string>

#include "keeper/device_settings.h"

// The style whose true or false word `text` is, with *value the word's meaning; kUnknown (and *value
// untouched) for any other text.
BooleanStyle BooleanStyle_Of(const std::string& text, bool* value);
// The word of `style` for `value`; nullptr for kUnknown.
const char* BooleanStyle_Word(BooleanStyle style, bool value);
// Whether `text` is the true word of any style ("1", "YES", "yes", "Yes", "TRUE", "true", "True").
bool BooleanStyle_IsTrueWord(const std::string& text);

// The letter case of `text` when it is `word` in upper case, lower case or capitalised ("HEX", "hex",
// "Hex" for word "hex"); kUnknown otherwise.
LetterCase LetterCase_Of(const std::string& text, const std::string& word);

// Whether `text` is one of `words`.
bool Text_IsOneOf(const std::string& text, std::initializer_list<const char*> words);
// The letter case of `text` as any one of `words`; kUnknown when it is none of them in any case.
LetterCase LetterCase_OfAny(const std::string& text, std::initializer_list<const char*> words);

// Decodes hexadecimal text, two digits per byte ("616263" gives "abc"). False, with *out untouched, for
// an odd length or a character that is no hexadecimal digit.
bool HexText_Decode(const std::string& hex, std::string* out);

#endif

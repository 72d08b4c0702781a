// The "config.ini" document of a legacy device: reading and writing single values in its text, without
// any I/O.
//
// The text is line-oriented. A section starts with a line holding its name between "[" and "]" (names
// compared without regard to case); an item is a line holding its name between "<" and ">", and its value
// is the next line. An indexed item has, instead, one line per index n: "(n)" and the value, in rising
// order of n. Some items (the custom CCD and PT control commands of "SERIAL") hold pairs of lines, a key line
// and its value line. The line right after an item line is always that item's value or first line, never a
// section or item of its own, whatever it looks like.
//
// The text is outside input: lines are matched without their CR, every search stays inside the text, and
// a value, section or item name holding CR, LF or NUL is refused, since written into the text it would add
// lines of its own (items or sections).
#ifndef SETROVA_CONFIG_INI_H
#define SETROVA_CONFIG_INI_H

#include <stdint.h>

#include <string>

#define CONFIG_INI_NO_INDEX (-1) /* the item holds one value, not "(n)" lines */

// The value of `item` in `section` (its index-th "(n)" line unless index is CONFIG_INI_NO_INDEX).
// LEGACY_E_NAME_ABSENT when the section, the item or the index is missing.
int32_t ConfigIni_GetValue(const std::string& text, const std::string& section, const std::string& item,
                           int32_t index, std::string* out);

// Writes one value, copying the text line by line: the value line under the item, or the item's "(n)"
// line, is replaced; a missing "(n)" line is inserted in index order; a missing item is inserted right after
// its section line; a missing section is appended with the item and the value. OS_E_BAD_ARGUMENT for a
// negative index other than CONFIG_INI_NO_INDEX, or a CR, LF or NUL in section, item or value; the text is
// then unchanged.
int32_t ConfigIni_SetValue(std::string* text, const std::string& section, const std::string& item,
                           int32_t index, const std::string& value);

// The value line that follows the key line `key` in the pairs of `item`. LEGACY_E_NAME_ABSENT when the
// section, the item or the key is missing.
int32_t ConfigIni_GetPairValue(const std::string& text, const std::string& section, const std::string& item,
                               const std::string& key, std::string* out);

// Replaces the value line after the key line `key` in the pairs of `item`, or adds the pair after the
// item's last pair; a missing item or section is added as ConfigIni_SetValue adds one. OS_E_BAD_ARGUMENT
// for a CR, LF or NUL in any of the texts.
int32_t ConfigIni_SetPairValue(std::string* text, const std::string& section, const std::string& item,
                               const std::string& key, const std::string& value);

// The text with every line ended by LF alone (CR LF and lone CRs become LF), as the device reads it.
std::string ConfigIni_TidyLineEnds(const std::string& text);

#endif

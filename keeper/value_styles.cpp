/*
 * Recognises and reproduces the spellings devices use for values. A table of seven true/false word
 * pairs is searched in order, both to classify a text and to give the word of a style. Letter
 * cases are found by building the upper, lower and capitalised forms of a word and comparing whole
 * texts. Hexadecimal text is decoded two digits at a time, and no state is kept between calls.
 */
#include "keeper/value_styles.h"

#include <cctype>

namespace {

struct BooleanWords {
    BooleanStyle style;
    const char* trueWord;
    const char* falseWord;
};

// Every word appears in exactly one entry, so the first match in BooleanStyle_Of is the only one.
// Comparisons are exact, so "yES" belongs to no style.
const BooleanWords kBooleanWords[] = {
    {BooleanStyle::kDigit, "1", "0"},          {BooleanStyle::kUpper, "YES", "NO"},
    {BooleanStyle::kLower, "yes", "no"},       {BooleanStyle::kCapitalised, "Yes", "No"},
    {BooleanStyle::kTrueUpper, "TRUE", "FALSE"}, {BooleanStyle::kTrueLower, "true", "false"},
    {BooleanStyle::kTrueCapitalised, "True", "False"},
};

// Gives a digit's value in either letter case; -1 marks a non-digit, which HexText_Decode treats
// as failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

BooleanStyle BooleanStyle_Of(const std::string& text, bool* value) {
    for (const BooleanWords& words : kBooleanWords) {
        // For "Yes" this matches kCapitalised with true; "y" matches no entry and leaves *value as
        // it was.
        if (text == words.trueWord || text == words.falseWord) {
            *value = text == words.trueWord;
            return words.style;
        }
    }
    return BooleanStyle::kUnknown;
}

const char* BooleanStyle_Word(BooleanStyle style, bool value) {
    for (const BooleanWords& words : kBooleanWords) {
        if (words.style == style)
            return value ? words.trueWord : words.falseWord;
    }
    // Reached for kUnknown, which no table entry holds.
    return nullptr;
}

bool BooleanStyle_IsTrueWord(const std::string& text) {
    bool value = false;
    // value starts false, so a text of no style gives false without relying on BooleanStyle_Of to
    // set it.
    return BooleanStyle_Of(text, &value) != BooleanStyle::kUnknown && value;
}

LetterCase LetterCase_Of(const std::string& text, const std::string& word) {
    // An empty word would put capitalised[0] out of range below, and a text of another length
    // cannot equal any of the three forms.
    if (word.empty() || text.size() != word.size())
        return LetterCase::kUnknown;
    std::string upper, lower, capitalised;
    for (char c : word) {
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    capitalised = lower;
    // Only the first letter is raised, so "hex" gives "HEX", "hex" and "Hex", and "hEx" matches
    // none of them.
    capitalised[0] = upper[0];
    // Upper is tried first, so a word whose three forms coincide, such as one of digits only,
    // reports kUpper.
    if (text == upper)
        return LetterCase::kUpper;
    if (text == lower)
        return LetterCase::kLower;
    if (text == capitalised)
        return LetterCase::kCapitalised;
    return LetterCase::kUnknown;
}

bool Text_IsOneOf(const std::string& text, std::initializer_list<const char*> words) {
    for (const char* word : words) {
        if (text == word)
            return true;
    }
    return false;
}

// Words are tried in the order given, and the first one whose case matches decides.
LetterCase LetterCase_OfAny(const std::string& text, std::initializer_list<const char*> words) {
    for (const char* word : words) {
        const LetterCase letterCase = LetterCase_Of(text, word);
        if (letterCase != LetterCase::kUnknown)
            return letterCase;
    }
    return LetterCase::kUnknown;
}

bool HexText_Decode(const std::string& hex, std::string* out) {
    // Rejecting odd lengths up front keeps hex[at + 1] in range inside the loop.
    if (hex.size() % 2 != 0)
        return false;
    std::string decoded;
    for (size_t at = 0; at < hex.size(); at += 2) {
        const int high = HexDigit(hex[at]);
        const int low = HexDigit(hex[at + 1]);
        if (high < 0 || low < 0)
            return false;
        // Bytes collect in a local string that reaches *out only at the end, so a bad digit midway
        // leaves *out untouched; "4A" gives 4*16+10 = 74.
        decoded += static_cast<char>(high * 16 + low);
    }
    *out = decoded;
    return true;
}

// The character and format rules. Each expression is compiled once, on first use (a function-local static);
// std::regex in extended mode accepts them as written, including the collating element [.asterisk.] of the
// SSID set, which the C library's regcomp does not know.
#include "settings/validation_rules.h"

#include <regex>

#include "settings/text_length.h"

namespace {

std::regex Extended(const char* expression) {
    return std::regex(expression, std::regex::extended);
}

bool ContainsAnyOf(const std::string& value, const char* characters) {
    return value.find_first_of(characters) != std::string::npos;
}

bool IsLettersAndDigits(const std::string& value) {
    static const std::regex expression = Extended("[A-Za-z0-9]+");
    return std::regex_match(value, expression);
}

bool IsHexDigits(const std::string& value) {
    static const std::regex expression = Extended("[A-Fa-f0-9]+");
    return std::regex_match(value, expression);
}

} // namespace

bool InputRule_Length(const std::string& value, int32_t minimum, int32_t maximum, bool utf8) {
    const std::size_t bytes = utf8 ? value.size() : LocalCodePage_ByteCount(value);
    return static_cast<int64_t>(minimum) <= static_cast<int64_t>(bytes) &&
           static_cast<int64_t>(bytes) <= static_cast<int64_t>(maximum);
}

bool InputRule_Hostname(const std::string& value) {
    return !ContainsAnyOf(value, "<>\"'=&");
}

bool InputRule_QmtxPassword(const std::string& value) {
    static const std::regex expression = Extended("[A-Za-z0-9!$%-.@^_~]+");
    if (value.empty())
        return true;
    return !ContainsAnyOf(value, "[]=#&*+(,)'") && std::regex_match(value, expression);
}

bool InputRule_Equal(const std::string& first, const std::string& second) {
    return first == second;
}

bool InputRule_NonEqual(const std::string& first, const std::string& second) {
    return first != second;
}

bool InputRule_EmailFormat(const std::string& value) {
    static const std::regex expression = Extended("([^@]+)@([[:alnum:].-_].)+([[:alnum:]]+)");
    return std::regex_match(value, expression);
}

bool InputRule_IpFormat(const std::string& value, bool allowEmpty) {
    static const std::regex expression = Extended(
        "(25[0-5]|2[0-4][0-9]|[01]?[0-9]?[0-9])\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9]?[0-9])\\."
        "(25[0-5]|2[0-4][0-9]|[01]?[0-9]?[0-9])\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9]?[0-9])");
    if (allowEmpty && value.empty())
        return true;
    return std::regex_match(value, expression);
}

bool InputRule_TimeFormat(const std::string& value) {
    static const std::regex expression = Extended("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]");
    // The expression lets the hours 24 to 29 through.
    return std::regex_match(value, expression) && !(value[0] == '2' && value[1] > '3');
}

bool InputRule_WpaKey(const std::string& value) {
    const std::size_t length = Utf8_CharacterCount(value);
    if (length < 8 || length > 64)
        return false;
    // Letters and digits pass the password rule as well, so that rule needs no separate test here.
    return length == 64 ? IsHexDigits(value) : IsLettersAndDigits(value);
}

std::optional<int> InputRule_WepKeyLengthExpected(int keyLengthIndex, int keyFormatIndex) {
    // [key format][key length]: HEX takes two digits per byte of the 40- or 104-bit key, ASCII one character.
    static const int kExpected[2][2] = {{10, 26}, {5, 13}};
    if (keyLengthIndex < 0 || keyLengthIndex > 1 || keyFormatIndex < 0 || keyFormatIndex > 1)
        return std::nullopt;
    return kExpected[keyFormatIndex][keyLengthIndex];
}

bool InputRule_WepKeyLength(const std::string& value, int keyLengthIndex, int keyFormatIndex) {
    const std::optional<int> expected = InputRule_WepKeyLengthExpected(keyLengthIndex, keyFormatIndex);
    return !expected || Utf8_CharacterCount(value) == static_cast<std::size_t>(*expected);
}

bool InputRule_WepKey(const std::string& value, int keyFormatIndex) {
    // As with the WPA key, letters and digits pass the password rule as well.
    return keyFormatIndex == 1 ? IsLettersAndDigits(value) : IsHexDigits(value);
}

bool InputRule_Ssid(const std::string& value) {
    static const std::regex expression = Extended("[A-Za-z0-9/._= +[.asterisk.]-]+");
    return std::regex_match(value, expression);
}

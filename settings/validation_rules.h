// The rules that the wizard's validators and the CLI apply to what the user types, as pure functions over
// UTF-8 text: true when the value is acceptable. The wizard shows its message box when one fails; the CLI
// refuses the value with the same message.
//
// The regular expressions are POSIX extended expressions used exactly as written, odd ranges included: in
// the password set "%-." is the range from "%" to "." and in the e-mail domain ".-_" the range from "." to
// "_". A value matches only when the whole of it matches.
#ifndef SETROVA_SETTINGS_VALIDATION_RULES_H
#define SETROVA_SETTINGS_VALIDATION_RULES_H

#include <cstdint>
#include <optional>
#include <string>

// The number of bytes of `value` is between minimum and maximum (both included): its UTF-8 bytes when
// `utf8` is set, else the bytes it takes in the PC's local 8-bit code page (the character set of the
// LC_CTYPE locale), where a character the code page cannot hold counts as the one replacement byte the
// conversion writes for it. In a UTF-8 locale both counts are the same.
bool InputRule_Length(const std::string& value, int32_t minimum, int32_t maximum, bool utf8);

// Empty, or free of the characters < > " ' = & (which the device's host-name setting cannot carry).
bool InputRule_Hostname(const std::string& value);

// Empty, or free of [ ] = # & * + ( , ) ' and made only of "[A-Za-z0-9!$%-.@^_~]+"; the characters the
// range "%-." lets through besides "%" and "." are refused by the character test in front of it.
bool InputRule_QmtxPassword(const std::string& value);

// The two values are equal (exact, case-sensitive); the confirmation of a password.
bool InputRule_Equal(const std::string& first, const std::string& second);
// The two values differ; two ports that must not be the same.
bool InputRule_NonEqual(const std::string& first, const std::string& second);

// Not empty and matching "([^@]+)@([[:alnum:].-_].)+([[:alnum:]]+)".
bool InputRule_EmailFormat(const std::string& value);

// An address in dotted-quad form, each part 0 to 255; or empty when `allowEmpty` is set.
bool InputRule_IpFormat(const std::string& value, bool allowEmpty);

// A time "hh:mm:ss" with two digits each, the hour 00 to 23.
bool InputRule_TimeFormat(const std::string& value);

// What InputRule_Value checks. Bit 0 of flags asks for an even number, bit 1 for an odd one; both together
// are the exclusion mode, in which minimum and maximum are not used: any number but 0 is accepted unless
// its text is one of the exceptions.
constexpr uint32_t kValueEven = 1;
constexpr uint32_t kValueOdd = 2;
constexpr uint32_t kValueExclusion = kValueEven | kValueOdd;

struct ValueRule {
    int32_t minimum = 0;
    int32_t maximum = 0;
    uint32_t flags = 0;
    // Texts accepted outside the range (in exclusion mode: refused), joined by "|", compared exactly.
    std::string exceptions;
};

// The value read as a signed decimal number (0 when the whole text is not one) is within the range, or its
// text is one of the exceptions; and even or odd when the flags ask for it, exceptions included. In
// exclusion mode see ValueRule.
bool InputRule_Value(const std::string& value, const ValueRule& rule);

// A WPA pre-shared key: 8 to 63 letters and digits, or exactly 64 hexadecimal digits (which also makes it
// acceptable as a password, InputRule_QmtxPassword).
bool InputRule_WpaKey(const std::string& value);

// The number of characters a WEP key must have for the key length (0: 64 bits, 1: 128 bits) and key format
// (0: HEX, 1: ASCII) chosen: 10, 26, 5 or 13. No count for any other choice.
std::optional<int> InputRule_WepKeyLengthExpected(int keyLengthIndex, int keyFormatIndex);
// The key has the expected number of characters, or the choices ask for none.
bool InputRule_WepKeyLength(const std::string& value, int keyLengthIndex, int keyFormatIndex);

// A WEP key: not empty, letters and digits with the ASCII format (1), hexadecimal digits with any other
// (HEX, 0); either is acceptable as a password too (InputRule_QmtxPassword).
bool InputRule_WepKey(const std::string& value, int keyFormatIndex);

// A wireless network name: not empty, made only of letters, digits, "/", ".", "_", "=", " ", "+", "*" and
// "-" ("[A-Za-z0-9/._= +[.asterisk.]-]+").
bool InputRule_Ssid(const std::string& value);

#endif

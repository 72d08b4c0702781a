// The character and format rules, each with a table of values it accepts and refuses. The expressions are
// used as written, so their odd ranges show here: "%-." in the password set, ".-_" in the e-mail domain and
// the collating element for "*" in the SSID set.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "settings/validation_rules.h"

namespace {

// Each case pairs a value with whether the rule must accept it.
struct RuleCase {
    std::string value;
    bool accepted;
};

// std::function lets plain rules and lambdas that bind extra arguments share one table driver.
void ExpectRule(const std::function<bool(const std::string&)>& rule, const std::vector<RuleCase>& cases) {
    for (const RuleCase& c : cases) {
        SCOPED_TRACE("value \"" + c.value + "\"");
        EXPECT_EQ(rule(c.value), c.accepted);
    }
}

// The empty name, blanks and non-ASCII UTF-8 such as the "ü" pass. Only the characters = < > " ' &
// are refused.
TEST(InputRule, HostnameRefusesTheCharactersADeviceCannotStoreEqualsSignIncluded) {
    ExpectRule(InputRule_Hostname, {{"", true},
                                    {"camera-1.lan", true},
                                    {"Kamera \xc3\xbc" "ber Tor", true},
                                    {"a=b", false},
                                    {"a<b", false},
                                    {"b>", false},
                                    {"say\"", false},
                                    {"it's", false},
                                    {"A&B", false}});
}

TEST(InputRule, QmtxPasswordTakesOnlyItsSetAndRefusesWhatTheRangeLetsThrough) {
    ExpectRule(InputRule_QmtxPassword, {{"", true},
                                        {"Abc123!$%-.@^_~", true},
                                        {"a b", false},
                                        {" ", false},
                                        {"pass(word", false},
                                        {"pass)", false},
                                        // "&'()*+," lie in the range from "%" to "."; the character test
                                        // in front refuses them.
                                        {"a&b", false},
                                        {"a'b", false},
                                        {"a*b", false},
                                        {"a+b", false},
                                        {"a,b", false},
                                        {"a#b", false},
                                        {"[ab]", false},
                                        {"a=b", false},
                                        {"a\\b", false},
                                        {"a:b", false},
                                        {"p\xc3\xa4ss", false}});
}

// Comparison is byte for byte, so case and a trailing blank both count. A prefix, such as "80" of
// "8080", is not equal.
TEST(InputRule, EqualAndNonEqualCompareExactly) {
    EXPECT_TRUE(InputRule_Equal("Secret1", "Secret1"));
    EXPECT_FALSE(InputRule_Equal("Secret1", "secret1"));
    EXPECT_FALSE(InputRule_Equal("Secret1", "Secret1 "));
    EXPECT_TRUE(InputRule_NonEqual("80", "8080"));
    EXPECT_FALSE(InputRule_NonEqual("554", "554"));
}

TEST(InputRule, EmailFormatNeedsALocalPartAndADomainOfAtLeastThreeCharacters) {
    ExpectRule(InputRule_EmailFormat, {{"user@example.com", true},
                                       {"first.last@my_host.example.org", true},
                                       {"a@b.c", true},
                                       // ".-_" is the range from "." to "_", which holds the brackets.
                                       {"user@[10].com", true},
                                       {"", false},
                                       {"user", false},
                                       {"user@", false},
                                       {"@example.com", false},
                                       {"a@bc", false},
                                       {"user@example.", false}});
}

TEST(InputRule, IpFormatTakesDottedQuadsOfZeroTo255) {
    // The second argument is false here. With true, an empty value passes, but a single blank is
    // still refused.
    const auto strict = [](const std::string& value) { return InputRule_IpFormat(value, false); };
    ExpectRule(strict, {{"0.0.0.0", true},
                        {"255.255.255.255", true},
                        {"192.168.0.90", true},
                        {"010.001.2.3", true},
                        {"256.1.1.1", false},
                        {"1.2.3", false},
                        {"1.2.3.4.5", false},
                        {"1.2.3.4 ", false},
                        {"1,2,3,4", false},
                        {"", false}});
    EXPECT_TRUE(InputRule_IpFormat("", true));
    EXPECT_FALSE(InputRule_IpFormat(" ", true));
}

// Hours run 00 to 23, and minutes and seconds 00 to 59, each written with exactly two digits.
TEST(InputRule, TimeFormatTakesTwoDigitsEachAndHoursUpTo23) {
    ExpectRule(InputRule_TimeFormat, {{"23:59:59", true},
                                      {"00:00:00", true},
                                      {"19:05:30", true},
                                      {"24:00:00", false},
                                      {"29:59:59", false},
                                      {"7:00:00", false},
                                      {"12:60:00", false},
                                      {"12:00:60", false},
                                      {"12:00:00 ", false},
                                      {"", false}});
}

// Up to 63 characters may be any letters or digits. Exactly 64 must all be hex, so 64 "z", or 63
// "F" followed by "G", are refused. Seven characters are too few, and punctuation or blanks fail.
TEST(InputRule, WpaKeyIsEightTo63LettersAndDigitsOr64HexDigits) {
    ExpectRule(InputRule_WpaKey, {{"Abcd1234", true},
                                  {std::string(63, 'z'), true},
                                  {std::string(32, 'a') + std::string(32, '9'), true},
                                  {std::string(63, 'F') + "G", false},
                                  {std::string(64, 'z'), false},
                                  {std::string(65, 'a'), false},
                                  {"Abc1234", false},
                                  {"Abcd123!", false},
                                  {"Abcd 123", false},
                                  {"", false}});
}

// For 64 and 128 bits, a hex key needs 10 or 26 digits and an ASCII key 5 or 13 characters.
TEST(InputRule, WepKeyLengthIsCountedInCharactersForEachChoice) {
    const struct {
        int keyLength; // 0: 64 bits, 1: 128 bits
        int keyFormat; // 0: HEX, 1: ASCII
        int expected;
    } choices[] = {{0, 0, 10}, {1, 0, 26}, {0, 1, 5}, {1, 1, 13}};
    for (const auto& c : choices) {
        SCOPED_TRACE(testing::Message() << "length " << c.keyLength << " format " << c.keyFormat);
        EXPECT_EQ(InputRule_WepKeyLengthExpected(c.keyLength, c.keyFormat), c.expected);
        // One character fewer or one more are both refused, so the length must be exact.
        EXPECT_TRUE(InputRule_WepKeyLength(std::string(c.expected, 'a'), c.keyLength, c.keyFormat));
        EXPECT_FALSE(InputRule_WepKeyLength(std::string(c.expected - 1, 'a'), c.keyLength, c.keyFormat));
        EXPECT_FALSE(InputRule_WepKeyLength(std::string(c.expected + 1, 'a'), c.keyLength, c.keyFormat));
    }
    // Five two-byte characters are five characters.
    EXPECT_TRUE(InputRule_WepKeyLength("\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4", 0, 1));
    // A choice outside the two of each list asks for no length.
    EXPECT_EQ(InputRule_WepKeyLengthExpected(2, 0), std::nullopt);
    // A choice outside either list asks for no length, so "abc" passes with keyLength 2 or with
    // keyFormat -1.
    EXPECT_TRUE(InputRule_WepKeyLength("abc", 2, 0));
    EXPECT_TRUE(InputRule_WepKeyLength("abc", 1, -1));
}

// InputRule_WepKey checks only characters, never length. Hex refuses "G", ASCII takes only letters
// and digits, and both refuse the empty value.
TEST(InputRule, WepKeyTakesTheCharactersOfItsFormat) {
    const auto hex = [](const std::string& value) { return InputRule_WepKey(value, 0); };
    const auto ascii = [](const std::string& value) { return InputRule_WepKey(value, 1); };
    ExpectRule(hex, {{"0123456789abcdefABCDEF", true}, {"12345G", false}, {"", false}});
    ExpectRule(ascii, {{"Key12", true}, {"zZ09", true}, {"key!2", false}, {"ke y", false}, {"", false}});
}

TEST(InputRule, SsidTakesItsSetWithTheAsterisk) {
    ExpectRule(InputRule_Ssid, {{"Home Net_1/2.3=4+5-6", true},
                                {"a*b", true},
                                {"*", true},
                                {"-", true},
                                {"", false},
                                {"a&b", false},
                                {"[net]", false},
                                {"net!", false},
                                {"a\\b", false},
                                {"Caf\xc3\xa9", false}});
}

} // namespace

// The numeric rule: range, exceptions, even and odd, and the exclusion mode of a port that must differ from
// the device's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/validation_rules.h"

namespace {

struct ValueCase {
    std::string value;
    bool accepted;
};

void ExpectValues(const ValueRule& rule, const std::vector<ValueCase>& cases) {
    for (const ValueCase& c : cases) {
        SCOPED_TRACE("value \"" + c.value + "\"");
        EXPECT_EQ(InputRule_Value(c.value, rule), c.accepted);
    }
}

TEST(ValueRule, RangeWithAnExceptionTakesTheExceptionByItsExactText) {
    ExpectValues({1025, 65535, 0, "80"}, {{"80", true},
                                          {"1025", true},
                                          {"65535", true},
                                          {"1024", false},
                                          {"65536", false},
                                          {"81", false},
                                          // The number is 80, but the text is not the exception's.
                                          {"080", false},
                                          {" 80", false},
                                          {"", false},
                                          {"http", false}});
    ExpectValues({1025, 65535, 0, "554|8554"}, {{"554", true}, {"8554", true}, {"55", false}});
}

TEST(ValueRule, TextThatIsNoWholeNumberCountsAsZero) {
    const ValueRule fromZero{0, 10, 0, ""};
    ExpectValues(fromZero, {{"", true}, {"7x", true}, {"x", true}, {"-1", false}, {"+7", true}});
    // 2^32 and 2^64 are no small numbers, however they would wrap: the first is out of range, the second
    // beyond 64 bits reads as 0.
    ExpectValues(fromZero, {{"4294967296", false}, {"4294967303", false}, {"18446744073709551616", true}});
}

TEST(ValueRule, EvenAndOddFlagsApplyToExceptionsToo) {
    ExpectValues({1025, 65535, kValueEven, "80"}, {{"1026", true}, {"1025", false}, {"80", true}});
    ExpectValues({1025, 65535, kValueEven, "81"}, {{"81", false}});
    ExpectValues({1025, 65535, kValueOdd, "80"}, {{"1025", true}, {"1026", false}, {"80", false}});
}

TEST(ValueRule, ExclusionModeRefusesZeroAndTheListedTextsOnly) {
    ExpectValues({0, 0, kValueExclusion, "8080"},
                 {{"8080", false}, {"0", false}, {"", false}, {"port", false}, {"8081", true}, {"80", true}});
    // The bounds play no part in this mode.
    ExpectValues({1025, 65535, kValueExclusion, "8080"}, {{"80", true}, {"8080", false}});
}

} // namespace

// The length rule in bytes: UTF-8, or the PC's local code page (the LC_CTYPE locale's character set), in
// which a character the set cannot hold takes one byte.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "settings/validation_rules.h"

namespace {

// 14 characters of three UTF-8 bytes each.
std::string FourteenEuroSigns() {
    std::string text;
    for (int i = 0; i < 14; ++i)
        text += "\xe2\x82\xac";
    return text;
}

// Sets LC_CTYPE for one test and puts the previous one back.
class ScopedCharacterLocale {
  public:
    explicit ScopedCharacterLocale(const char* name) : previous_(std::setlocale(LC_CTYPE, nullptr)) {
        set_ = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    ~ScopedCharacterLocale() { std::setlocale(LC_CTYPE, previous_.c_str()); }
    bool Set() const { return set_; }

  private:
    std::string previous_;
    bool set_ = false;
};

TEST(LengthRule, Utf8CountsBytesNotCharacters) {
    EXPECT_FALSE(InputRule_Length(FourteenEuroSigns(), 0, 40, true)) << "42 bytes";
    EXPECT_TRUE(InputRule_Length(FourteenEuroSigns().substr(3), 0, 40, true)) << "39 bytes";
    EXPECT_TRUE(InputRule_Length(std::string(40, 'h'), 0, 40, true));
    EXPECT_FALSE(InputRule_Length(std::string(41, 'h'), 0, 40, true));
    EXPECT_FALSE(InputRule_Length("", 1, 32, true));
    EXPECT_TRUE(InputRule_Length("a", 1, 32, true));
}

TEST(LengthRule, LocalCodePageCountsOneReplacementByteForACharacterItCannotHold) {
    ScopedCharacterLocale ascii("C");
    ASSERT_TRUE(ascii.Set());
    EXPECT_TRUE(InputRule_Length(FourteenEuroSigns(), 0, 14, false));
    EXPECT_FALSE(InputRule_Length(FourteenEuroSigns(), 0, 13, false));
    EXPECT_FALSE(InputRule_Length(std::string(33, 'u'), 1, 32, false));
    EXPECT_FALSE(InputRule_Length("", 1, 32, false));
}

TEST(LengthRule, LocalCodePageOfAUtf8LocaleCountsAsUtf8) {
    ScopedCharacterLocale utf8("C.UTF-8");
    if (!utf8.Set())
        GTEST_SKIP() << "no C.UTF-8 locale on this machine";
    EXPECT_FALSE(InputRule_Length(FourteenEuroSigns(), 0, 40, false));
    EXPECT_TRUE(InputRule_Length(FourteenEuroSigns(), 0, 42, false));
}

} // namespace

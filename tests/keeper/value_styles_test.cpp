// The keeper's pure readings of device values: boolean spellings, letter cases of wireless enumerations,
// hexadecimal key text, and the device generation from the firmware version.
#include <gtest/gtest.h>

#include <string>

#include "brand/brand.h"
#include "keeper/device_generation.h"
#include "keeper/value_styles.h"

namespace {

// Each row gives a spelling, its style, its value, and the word the same style uses for the
// opposite value. For example, "Yes" reads as kCapitalised and true, and
// BooleanStyle_Word(kCapitalised, false) must give "No".
TEST(BooleanStyle, EachSpellingIsFoundAndWrittenBackInKind) {
    const struct {
        const char* text;
        BooleanStyle style;
        bool value;
        const char* opposite;
    } cases[] = {
        {"1", BooleanStyle::kDigit, true, "0"},          {"0", BooleanStyle::kDigit, false, "1"},
        {"YES", BooleanStyle::kUpper, true, "NO"},       {"no", BooleanStyle::kLower, false, "yes"},
        {"Yes", BooleanStyle::kCapitalised, true, "No"}, {"FALSE", BooleanStyle::kTrueUpper, false, "TRUE"},
        {"true", BooleanStyle::kTrueLower, true, "false"}, {"False", BooleanStyle::kTrueCapitalised, false, "True"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // value starts as the opposite of the expected value, so the check below proves that
        // BooleanStyle_Of wrote it.
        bool value = !c.value;
        EXPECT_EQ(BooleanStyle_Of(c.text, &value), c.style);
        EXPECT_EQ(value, c.value);
        EXPECT_STREQ(BooleanStyle_Word(c.style, !c.value), c.opposite);
        // Only the true spellings count as true words, whichever style they are in.
        EXPECT_EQ(BooleanStyle_IsTrueWord(c.text), c.value);
    }
}

TEST(BooleanStyle, OtherTextsAreNoBoolean) {
    // Mixed case, other words, a trailing space or a trailing CR all give kUnknown. The reading
    // neither trims the text nor folds its case.
    for (const char* text : {"", "2", "yES", "on", "Yes ", "TRUE\r"}) {
        SCOPED_TRACE(text);
        bool value = true;
        EXPECT_EQ(BooleanStyle_Of(text, &value), BooleanStyle::kUnknown);
        // Text that is not a boolean leaves the output exactly as it was.
        EXPECT_TRUE(value) << "untouched";
        EXPECT_FALSE(BooleanStyle_IsTrueWord(text));
    }
    // The unknown style has no word for either value and returns nullptr.
    EXPECT_EQ(BooleanStyle_Word(BooleanStyle::kUnknown, true), nullptr);
}

TEST(LetterCase, ThreeCasesOfAWordAndNothingElse) {
    const struct {
        const char* text;
        LetterCase expected;
    } cases[] = {
        {"HEX", LetterCase::kUpper},   {"hex", LetterCase::kLower},  {"Hex", LetterCase::kCapitalised},
        {"ASCII", LetterCase::kUpper}, {"Shared", LetterCase::kCapitalised},
        {"hEX", LetterCase::kUnknown}, {"hexa", LetterCase::kUnknown}, {"", LetterCase::kUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The case is judged only for texts that spell one of the listed words. "hEX" spells "hex"
        // but fits none of the three cases, and "hexa" spells no listed word.
        EXPECT_EQ(LetterCase_OfAny(c.text, {"hex", "ascii", "shared"}), c.expected);
    }
}

TEST(HexText, DecodesPairsAndRefusesOddOrForeignText) {
    std::string out = "untouched";
    // Each pair of digits gives one byte, so "61", "62", "63" give "abc". Upper-case digits are
    // read too: "4B" gives 'K'.
    EXPECT_TRUE(HexText_Decode("616263", &out));
    EXPECT_EQ(out, "abc");
    EXPECT_TRUE(HexText_Decode("4B6579", &out));
    EXPECT_EQ(out, "Key");
    // Empty input decodes to an empty string and replaces the earlier output.
    EXPECT_TRUE(HexText_Decode("", &out));
    EXPECT_EQ(out, "");
    // Odd length, non-hex characters, spaces and a "0x" prefix are all refused, and the output is
    // left untouched.
    for (const char* bad : {"61626", "6g", "zz", "61 62", "0x61"}) {
        SCOPED_TRACE(bad);
        out = "untouched";
        EXPECT_FALSE(HexText_Decode(bad, &out));
        EXPECT_EQ(out, "untouched");
    }
}

TEST(DeviceGeneration, ThirdCharacterOfTheFirmwareDecides) {
    // Built from the brand's third prefix, so this row follows that prefix rather than a literal
    // "PN".
    const std::string thirdLine = std::string(brand::kProductLinePrefixes[2]) + "9100-0100";
    const struct {
        std::string firmware;
        bool parameterModel;
        int32_t generation;
    } cases[] = {
        {"PN2100-0100", true, 2},
        {"PN3100-0100", true, 3},
        {"PN6100-0100", true, 4},
        {"PN8100-0100", false, 6},
        {"PN7100-0100", true, 6},
        {"PN7100-0100", false, 5},
        {thirdLine, true, 6}, // the third product line's '9' counts as '7'
        {thirdLine, false, 5},
        {"PN5100-0100", true, 4},
        {"PN9100-0100", true, kDeviceGenerationUnknown},
        {"PN", true, kDeviceGenerationUnknown},
        {"", false, kDeviceGenerationUnknown},
    };
    // Rows as traced: '2' gives 2 and '3' gives 3; '5' and '6' give 4; '7' gives 6 with the
    // parameter model and 5 without; '8' gives 6 without the parameter model. '9' is unknown
    // unless it follows the third line's prefix. Firmware too short to have a third character is
    // unknown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware + (c.parameterModel ? " parameter model" : ""));
        EXPECT_EQ(DeviceGeneration_FromFirmware(c.firmware, c.parameterModel), c.generation);
    }
}

} // namespace

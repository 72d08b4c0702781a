// The config.ini document: writing one value in each of its output forms, reading values back, the SERIAL
// pairs, and the refusal of texts that would add lines of their own.
#include <gtest/gtest.h>

#include <string>

#include "base/os_result.h"
#include "devctl/legacy/config_ini.h"
#include "devctl/legacy/legacy_result.h"

namespace {

// One row of the write table: the text before the write, where and what to write, and the whole
// text expected after it.
struct WriteCase {
    // The name becomes the test's own name through the last argument of INSTANTIATE_TEST_SUITE_P,
    // so each row needs a distinct name made only of letters, digits and underscores.
    const char* name;
    std::string text;
    std::string section;
    std::string item;
    int32_t index;
    std::string value;
    std::string expected;
};

class ConfigIniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ConfigIniWrite, WritesTheValueInItsForm) {
    const WriteCase& c = GetParam();
    // The case is const, so the write works on a copy.
    std::string text = c.text;
    ASSERT_EQ(ConfigIni_SetValue(&text, c.section, c.item, c.index, c.value), OS_OK);
    EXPECT_EQ(text, c.expected);
    std::string back;
    // Reading the written text back checks that every form SetValue writes is one GetValue parses,
    // indexed values included.
    ASSERT_EQ(ConfigIni_GetValue(text, c.section, c.item, c.index, &back), OS_OK);
    EXPECT_EQ(back, c.value);
}

// Each value is the line right after its "<item>" line; the text ends in LF, so appending "\n" to
// it gives a blank line.
const std::string kNetwork = "[SYSTEM]\n<host name>\ncam\n[NETWORK]\n<ip address>\n192.168.0.99\n";

// A missing item goes directly under its section line, ahead of the items already there. A missing
// section is appended after a blank line. Indexed lines stay in numeric order: index 2 lands
// between (0) and (3), and 12 goes after (3) even though "12" sorts before "3" as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigIniWrite,
    ::testing::Values(
        WriteCase{"ReplacesTheValueUnderTheItem", kNetwork, "NETWORK", "ip address", CONFIG_INI_NO_INDEX,
                  "10.0.0.5", "[SYSTEM]\n<host name>\ncam\n[NETWORK]\n<ip address>\n10.0.0.5\n"},
        WriteCase{"FindsTheSectionWithoutRegardToCase", kNetwork, "network", "ip address",
                  CONFIG_INI_NO_INDEX, "10.0.0.5",
                  "[SYSTEM]\n<host name>\ncam\n[NETWORK]\n<ip address>\n10.0.0.5\n"},
        WriteCase{"InsertsAMissingItemRightAfterItsSectionLine", kNetwork, "NETWORK", "ftp port",
                  CONFIG_INI_NO_INDEX, "2121",
                  "[SYSTEM]\n<host name>\ncam\n[NETWORK]\n<ftp port>\n2121\n<ip address>\n192.168.0.99\n"},
        WriteCase{"InsertsAMissingIndexedItemRightAfterItsSectionLine", kNetwork, "NETWORK", "dns", 2,
                  "1.1.1.1",
                  "[SYSTEM]\n<host name>\ncam\n[NETWORK]\n<dns>\n(2)1.1.1.1\n<ip address>\n192.168.0.99\n"},
        WriteCase{"InsertsIndexTwoBetweenZeroAndThree", "[ALERT]\n<mail>\n(0)a\n(3)d\n<x>\n1\n", "ALERT",
                  "mail", 2, "c", "[ALERT]\n<mail>\n(0)a\n(2)c\n(3)d\n<x>\n1\n"},
        WriteCase{"ReplacesAnExistingIndex", "[ALERT]\n<mail>\n(0)a\n(3)d\n", "ALERT", "mail", 3, "z",
                  "[ALERT]\n<mail>\n(0)a\n(3)z\n"},
        WriteCase{"AppendsAHigherIndexAfterTheLastOne", "[ALERT]\n<mail>\n(0)a\n(3)d\n[VIDEO]\n", "ALERT",
                  "mail", 12, "m", "[ALERT]\n<mail>\n(0)a\n(3)d\n(12)m\n[VIDEO]\n"},
        WriteCase{"AppendsAMissingSection", kNetwork, "DDNS", "enable", CONFIG_INI_NO_INDEX, "YES",
                  kNetwork + "\n[DDNS]\n<enable>\nYES\n"},
        WriteCase{"AppendsAMissingSectionWithAnIndexedItem", kNetwork, "ALERT", "mail", 1, "x@y",
                  kNetwork + "\n[ALERT]\n<mail>\n(1)x@y\n"},
        WriteCase{"WritesTheItemOfTheNamedSectionOnly", "[A]\n<x>\n1\n[B]\n<x>\n2\n", "B", "x",
                  CONFIG_INI_NO_INDEX, "3", "[A]\n<x>\n1\n[B]\n<x>\n3\n"},
        // The line after an item line is its value even when it looks like a section line.
        WriteCase{"TakesTheLineAfterAnItemAsItsValue", "[A]\n<x>\n[B]\n<y>\n1\n", "A", "y",
                  CONFIG_INI_NO_INDEX, "2", "[A]\n<x>\n[B]\n<y>\n2\n"},
        // Unchanged lines keep their CR LF; the written line ends in LF, as the device's own writer does.
        WriteCase{"KeepsTheOtherLinesAsTheyCame", "[A]\r\n<x>\r\n1\r\n<y>\r\n2\r\n", "a", "x",
                  CONFIG_INI_NO_INDEX, "9", "[A]\r\n<x>\r\n9\n<y>\r\n2\r\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

TEST(ConfigIniRead, FindsValuesAndReportsWhatIsMissing) {
    // The text mixes CR LF line ends with a section spelled "[Wireless]", so the reads must match
    // sections regardless of case and strip the CR.
    const std::string text = "[NETWORK]\r\n<ip address>\r\n10.1.2.3\r\n<dns>\r\n(0)8.8.8.8\r\n(1)9.9.9.9\r\n"
                             "[Wireless]\r\n<ssid>\r\nhome\r\n";
    std::string value;
    ASSERT_EQ(ConfigIni_GetValue(text, "network", "ip address", CONFIG_INI_NO_INDEX, &value), OS_OK);
    EXPECT_EQ(value, "10.1.2.3");
    ASSERT_EQ(ConfigIni_GetValue(text, "NETWORK", "dns", 1, &value), OS_OK);
    EXPECT_EQ(value, "9.9.9.9");
    ASSERT_EQ(ConfigIni_GetValue(text, "WIRELESS", "ssid", CONFIG_INI_NO_INDEX, &value), OS_OK);
    EXPECT_EQ(value, "home");
    // An absent index, an item that lives only in another section ("ssid" is under WIRELESS) and
    // an absent section all give LEGACY_E_NAME_ABSENT.
    EXPECT_EQ(ConfigIni_GetValue(text, "NETWORK", "dns", 2, &value), LEGACY_E_NAME_ABSENT);
    EXPECT_EQ(ConfigIni_GetValue(text, "NETWORK", "ssid", CONFIG_INI_NO_INDEX, &value), LEGACY_E_NAME_ABSENT);
    EXPECT_EQ(ConfigIni_GetValue(text, "DDNS", "ip address", CONFIG_INI_NO_INDEX, &value),
              LEGACY_E_NAME_ABSENT);
    // A section name is matched whole, not as a prefix.
    EXPECT_EQ(ConfigIni_GetValue(text, "NET", "ip address", CONFIG_INI_NO_INDEX, &value),
              LEGACY_E_NAME_ABSENT);
}

// A CR, LF or NUL would end the line early and let the rest stand as an item or section of its own.
TEST(ConfigIniWriteRefusal, RefusesTextsThatWouldAddLines) {
    const std::string original = "[SYSTEM]\n<host name>\ncam\n";
    // Without the length 3, the NUL would end the literal and leave just "a".
    const std::string breakers[] = {std::string("a\rb"), std::string("a\nb"), std::string("a\0b", 3)};
    for (const std::string& bad : breakers) {
        std::string text = original;
        // Every argument that reaches the file is checked: the value here, then the section, the
        // item and the pair key below.
        EXPECT_EQ(ConfigIni_SetValue(&text, "SYSTEM", "host name", CONFIG_INI_NO_INDEX, "x\n[NETWORK]" + bad),
                  OS_E_BAD_ARGUMENT);
        EXPECT_EQ(ConfigIni_SetValue(&text, "SYSTEM", "host name", CONFIG_INI_NO_INDEX, bad),
                  OS_E_BAD_ARGUMENT);
        EXPECT_EQ(ConfigIni_SetValue(&text, bad, "host name", CONFIG_INI_NO_INDEX, "x"), OS_E_BAD_ARGUMENT);
        EXPECT_EQ(ConfigIni_SetValue(&text, "SYSTEM", bad, CONFIG_INI_NO_INDEX, "x"), OS_E_BAD_ARGUMENT);
        EXPECT_EQ(ConfigIni_SetPairValue(&text, "SERIAL", "custom ccd commands", bad, "x"),
                  OS_E_BAD_ARGUMENT);
        // Each refusal leaves the text exactly as it was, with no partial write.
        EXPECT_EQ(text, original);
    }
    std::string text = original;
    // The index -2 is refused the same way and changes nothing.
    EXPECT_EQ(ConfigIni_SetValue(&text, "SYSTEM", "host name", -2, "x"), OS_E_BAD_ARGUMENT);
    EXPECT_EQ(text, original);
}

TEST(ConfigIniPairs, ReadsAndWritesKeyValuePairs) {
    // Under a pair item the lines alternate between key and value: "zoom in", then its value
    // "8101".
    std::string text =
        "[SERIAL]\n<custom ccd commands>\nzoom in\n8101\nzoom out\n8102\n<PT control commands>\n"
        "up\nAA\n[VIDEO]\n";
    std::string value;
    ASSERT_EQ(ConfigIni_GetPairValue(text, "serial", "custom ccd commands", "zoom out", &value), OS_OK);
    EXPECT_EQ(value, "8102");
    // "up" belongs to "PT control commands", so a lookup under "custom ccd commands" never finds
    // it.
    EXPECT_EQ(ConfigIni_GetPairValue(text, "SERIAL", "custom ccd commands", "up", &value),
              LEGACY_E_NAME_ABSENT);

    // The three writes show each case: an existing key gets only its value line rewritten, a new
    // key is added after its item's last pair, and an unknown section is appended. "SERIAL1" is a
    // section of its own and is not matched by "SERIAL".
    ASSERT_EQ(ConfigIni_SetPairValue(&text, "SERIAL", "custom ccd commands", "zoom in", "8111"), OS_OK);
    ASSERT_EQ(ConfigIni_SetPairValue(&text, "SERIAL", "PT control commands", "down", "BB"), OS_OK);
    ASSERT_EQ(ConfigIni_SetPairValue(&text, "SERIAL1", "PT control commands", "left", "CC"), OS_OK);
    EXPECT_EQ(text, "[SERIAL]\n<custom ccd commands>\nzoom in\n8111\nzoom out\n8102\n<PT control commands>\n"
                    "up\nAA\ndown\nBB\n[VIDEO]\n\n[SERIAL1]\n<PT control commands>\nleft\nCC\n");
}

TEST(ConfigIniTidy, EndsEveryLineInLineFeedAlone) {
    // Both "\r\n" and a lone "\r" become "\n", and the blank "\r\n" line stays as an empty line.
    EXPECT_EQ(ConfigIni_TidyLineEnds("[A]\r\n<x>\r1\n\r\n"), "[A]\n<x>\n1\n\n");
}

} // namespace

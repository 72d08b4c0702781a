// What the configuration load reads out of a legacy device's setup pages: the text area of the parameter
// file page and the FTP port of the network and mail/FTP pages.
#include <gtest/gtest.h>

#include <string>

#include "devctl/legacy/legacy_pages.h"

namespace {

// Only the read-only textarea is taken: the earlier "notes" textarea is passed over, and the text
// runs from the end of the opening tag to "</textarea>" with its newlines kept.
TEST(LegacyPagesConfigText, TakesTheReadOnlyTextArea) {
    std::string text;
    ASSERT_TRUE(LegacyPages_ConfigText(
        "<html><textarea name=\"notes\" rows=4>x</textarea>\n"
        "<form><textarea name=\"para\" cols=80 readonly>[SYSTEM]\n<host name>\ncam\n</textarea></form>",
        &text));
    EXPECT_EQ(text, "[SYSTEM]\n<host name>\ncam\n");
    // Without a closing "</textarea>" the text has no end, so nothing is taken and the call
    // returns false.
    EXPECT_FALSE(LegacyPages_ConfigText("<textarea name=\"para\" readonly>[SYSTEM]\n", &text));
    // A textarea named "para" that is not marked readonly is refused as well.
    EXPECT_FALSE(LegacyPages_ConfigText("<textarea name=\"para\">[SYSTEM]\n</textarea>", &text));
    EXPECT_FALSE(LegacyPages_ConfigText("<html>Not Found</html>", &text));
}

// One page and what LegacyPages_FtpPort should report for it; `name` becomes the test's suffix,
// and `port` is checked only when `found` is true.
struct PortCase {
    const char* name;
    const char* page;
    bool found;
    uint32_t port;
};

class LegacyPagesFtpPort : public ::testing::TestWithParam<PortCase> {};

TEST_P(LegacyPagesFtpPort, ReadsOnlyAValidPort) {
    const PortCase& c = GetParam();
    // The port is compared only on success, so the test says nothing of what a failed call leaves
    // in it.
    uint32_t port = 0;
    EXPECT_EQ(LegacyPages_FtpPort(c.page, &port), c.found);
    if (c.found) {
        EXPECT_EQ(port, c.port);
    }
}

// The cases cover tag and attribute case, unquoted, double- and single-quoted values, value before
// name, and "ftpp" matching while "ftp" does not; a port counts only within 1 to 65535 and made
// wholly of digits, so 0, 70000, "abc" and "21;rm" are refused, as are a missing value and a
// cut-off tag.
INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyPagesFtpPort,
    ::testing::Values(
        PortCase{"UnquotedName", "<input type=text name=ftpport value=2121 size=5>", true, 2121},
        PortCase{"QuotedName", "<INPUT NAME=\"ftpp\" VALUE=\"21\">", true, 21},
        PortCase{"ValueBeforeName", "<input value='65535' name='ftpport'/>", true, 65535},
        PortCase{"SkipsOtherInputs", "<input name=httpport value=80><input name=ftpport value=2100>", true,
                 2100},
        PortCase{"NoFtpPortInput", "<input name=httpport value=80><input name=ftp value=21>", false, 0},
        PortCase{"PortTooLarge", "<input name=ftpport value=70000>", false, 0},
        PortCase{"PortZero", "<input name=ftpport value=0>", false, 0},
        PortCase{"NotANumber", "<input name=ftpport value=\"abc\">", false, 0},
        PortCase{"NumberWithTail", "<input name=ftpport value=\"21;rm\">", false, 0},
        PortCase{"NoValue", "<input name=ftpport>", false, 0},
        PortCase{"CutOffTag", "<input name=ftpport value=\"21", false, 0}),
    [](const ::testing::TestParamInfo<PortCase>& info) { return info.param.name; });

} // namespace

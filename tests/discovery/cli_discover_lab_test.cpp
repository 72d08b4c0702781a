// setrova-cli discover against a known set of simulated devices: the merged device list as a table and as
// JSON, and the messages for bad arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "brand/brand.h"
#include "tests/discovery/lab_support.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_env.h"

using labsupport::StartSimulator;

namespace {

// Runs `setrova-cli discover` with these arguments in this (the lab's pc) namespace.
ProgramRun Discover(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {SETROVA_CLI_PATH, "discover"});
    return RunProgram(arguments);
}

// The lines of the output with the first `fixed` in place and the rest sorted: rows follow the order in
// which replies arrived, which two LANs do not fix.
std::vector<std::string> Lines(const std::string& text, size_t fixed) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == ',')
            line.pop_back(); // JSON separators depend on the order too
        lines.push_back(line);
    }
    std::sort(lines.begin() + std::min(fixed, lines.size()), lines.end());
    return lines;
}

class CliDiscover : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const brand::LegacyModelRule& rule = brand::kLegacyModelRules[0];
        legacyName = std::string(rule.matched) + "-XA-" + brand::kBrandTag;
        correctedModel = rule.replacementIfNinthIsA;
        tag = brand::kBrandTag;
    }
    void SetUp() override {
        // One device seen link-local on LAN 1 and routable on LAN 2, a legacy name, a device of another
        // brand with text that JSON must escape, and one without an address.
        lan1 = StartSimulator(lab::Current().nsDev1,
                              {"mac=00AA00000601 ip=169.254.9.9 name=" + tag + "-SAME model=QM-7",
                               "mac=00AA00000602 ip=10.61.6.2 name=" + legacyName,
                               "mac=00AA00000603 ip=10.61.6.3 http=8080 name=OTHER\"q\\\xE9",
                               "mac=00AA00000604 ip=0.0.0.0 name=" + tag + "-NOADDR"});
        lan2 = StartSimulator(lab::Current().nsDev2,
                              {"mac=00AA00000601 ip=10.62.6.1 name=" + tag + "-SAME model=QM-7"});
        ASSERT_TRUE(lan1 && lan2);
    }
    static std::string legacyName, correctedModel, tag;
    std::unique_ptr<lab::DiscoverySimulator> lan1, lan2;
};
std::string CliDiscover::legacyName, CliDiscover::correctedModel, CliDiscover::tag;

TEST_F(CliDiscover, TableListsTheBrandsDevicesOncePerMac) {
    ProgramRun result = Discover({"--seconds", "1"});
    ASSERT_EQ(result.status, 0);
    std::vector<std::string> expected = {
        "MAC                IP Address       Model   HTTP Port",
        "00-AA-00-00-06-01  10.62.6.1        QM-7    80",
        "00-AA-00-00-06-02  10.61.6.2        " + correctedModel + "  80",
    };
    EXPECT_EQ(Lines(result.out, 1), expected) << result.out;
}

TEST_F(CliDiscover, JsonWithEveryDeviceEscapesDeviceText) {
    ProgramRun result = Discover({"--seconds", "1", "--all", "--json"});
    ASSERT_EQ(result.status, 0);
    const std::string corrected = correctedModel + legacyName.substr(6);
    std::vector<std::string> expected = {
        "[",
        "  {\"mac\": \"00-AA-00-00-06-01\", \"ip\": \"10.62.6.1\", \"model\": \"QM-7\", \"name\": \"" + tag +
            "-SAME\", \"http_port\": 80}",
        "  {\"mac\": \"00-AA-00-00-06-02\", \"ip\": \"10.61.6.2\", \"model\": \"" + correctedModel +
            "\", \"name\": \"" + corrected + "\", \"http_port\": 80}",
        "  {\"mac\": \"00-AA-00-00-06-03\", \"ip\": \"10.61.6.3\", \"model\": \"OTHER\\\"q\\\\\\u00e9\", "
        "\"name\": \"OTHER\\\"q\\\\\\u00e9\", \"http_port\": 8080}",
        "]",
    };
    EXPECT_EQ(Lines(result.out, 1), expected) << result.out; // "]" sorts after the objects
}

TEST_F(CliDiscover, MacSearchListsOnlyThatDevice) {
    ProgramRun result = Discover({"--seconds", "1", "--json", "--mac", "00-aa-00-00-06-02"});
    ASSERT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("00-AA-00-00-06-02"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("00-AA-00-00-06-01"), std::string::npos) << result.out;
    EXPECT_EQ(lan1->Requests().back().macFilter, "00AA00000602");
}

// No search request leaves the PC (the preloaded shim fails every send to the devices' port): the devices
// are there, but an empty list would say they are not, so the CLI says why and fails.
TEST_F(CliDiscover, SearchThatCannotBeSentFailsWithAReason) {
    ProgramRun result;
    {
        ScopedEnv preload("LD_PRELOAD", FAILING_SEND_SHIM_PATH);
        // Under AddressSanitizer the shim comes before the sanitizer's runtime; that is what the test wants.
        const char* asanOptions = std::getenv("ASAN_OPTIONS");
        ScopedEnv sanitizer("ASAN_OPTIONS",
                            std::string(asanOptions ? asanOptions : "") + ":verify_asan_link_order=0");
        result = Discover({"--seconds", "1"});
    }
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.err.find("search request could not be sent"), std::string::npos) << result.err;
    EXPECT_TRUE(lan1->Requests().empty());
}

// Device text reaches the terminal only as data: control bytes and DEL in a model or a name are shown as
// \xNN, so an escape sequence a device sends cannot clear the screen or rewrite the rows above.
TEST(CliDiscoverText, TableShowsControlBytesOfDeviceTextEscaped) {
    auto lan1 =
        StartSimulator(lab::Current().nsDev1, {"mac=00AA00000701 ip=10.61.7.1 name=OTHER model=QM\x1b[2J\x7f",
                                               "mac=00AA00000702 ip=10.61.7.2 name=\x1b]0;T\x07-CAM model="});
    ASSERT_TRUE(lan1);
    ProgramRun result = Discover({"--seconds", "1", "--all"});
    ASSERT_EQ(result.status, 0);
    const std::vector<std::string> expected = {
        "MAC                IP Address       Model          HTTP Port",
        "00-AA-00-00-07-01  10.61.7.1        QM\\x1B[2J\\x7F  80",
        "00-AA-00-00-07-02  10.61.7.2        \\x1B]0;T\\x07   80",
    };
    EXPECT_EQ(Lines(result.out, 1), expected) << result.out;
}

TEST_F(CliDiscover, BadArgumentsAreRefusedWithAReason) {
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--seconds", "0"}, "--seconds needs"},
        {{"--seconds", "abc"}, "--seconds needs"},
        {{"--seconds"}, "--seconds needs"},
        {{"--mac", "00AA0000060"}, "--mac needs"},
        {{"--mac", "00:AA-00:00:06:02"}, "--mac needs"},
        {{"--mac", "00AA0000060G"}, "--mac needs"},
        {{"--colour"}, "unknown option"},
    };
    for (const auto& c : cases) {
        const ProgramRun result = Discover(c.arguments);
        const std::string arguments = testing::PrintToString(c.arguments);
        EXPECT_EQ(result.status, 2) << arguments;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << arguments << ": " << result.err;
    }
}

} // namespace

// The textual address checks and the private-address test.
#include <gtest/gtest.h>

#include <cstring>

#include "netenv/net_utility.h"
#include "netenv/netenv_detector.h"

namespace {

struct TextCase {
    const char* text;
    int32_t expected;
};

// Exactly four dot-separated parts, each empty or up to three digits no greater than 255.
// "10..2.3" and "111.2.3." pass, while "0001" fails as four digits and ".1.2.3.4" as five parts.
TEST(NetUtilityIsValidIP, AcceptsOnlyDottedQuads) {
    const TextCase cases[] = {
        {"1.2.3.4", 1},       {"255.255.255.255", 1},  {"10..2.3", 1},
        {"111.2.3.", 1},      {"192.168.1.300", 0},    {"1.2.3.4.5", 0},
        {"1.2.3", 0},         {"1.2.34", 0},           {"1.2.3.4444", 0},
        {"0001.2.3.4", 0},    {".1.2.3.4", 0},         {"1.2.3.a", 0},
        {"1.2.3.-4", 0},      {"1 .2.3.4", 0},         {"256.1.1.1", 0},
        {"1.1.1.1000000", 0}, {"100.100.100.1000", 0}, {"", 0},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(NetUtility_IsValidIP(c.text, static_cast<uint32_t>(std::strlen(c.text))), c.expected)
            << c.text;
}

TEST(NetUtilityIsValidIP, LengthGovernsHowMuchIsRead) {
    // The length given, not the terminator, bounds the text: a prefix is judged on its own, and a length past
    // the terminator meets the NUL as a foreign character.
    EXPECT_EQ(NetUtility_IsValidIP("1.2.3.4garbage", 7), 1);
    EXPECT_EQ(NetUtility_IsValidIP("1.2.3.45", 7), 1);
    EXPECT_EQ(NetUtility_IsValidIP("1.2.3.4", 9), 0);
    EXPECT_EQ(NetUtility_IsValidIP("1.2.3.4", 16), 0);
}

// Null text returns 0 and prints a trace line ending in \r\n to stdout.
TEST(NetUtilityIsValidIP, MissingTextIsTraced) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(NetUtility_IsValidIP(nullptr, 7), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[NetUtility_IsValidIP] Invalid arguments\r\n");
}

// The length must be exactly 12. Each wrong length prints one trace line, hence two lines for two
// calls.
TEST(NetUtilityIsValidMACAddr, TwelveHexDigitsOfEitherCase) {
    const TextCase cases[] = {
        {"0002D1AABBCC", 1}, {"0002d1aabbcc", 1}, {"aBcDeF012345", 1},
        {"0002D1AABBCG", 0}, {"0002D1:ABBCC", 0}, {"0002D1AABB C", 0},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(NetUtility_IsValidMACAddr(c.text, 12), c.expected) << c.text;

    testing::internal::CaptureStdout();
    EXPECT_EQ(NetUtility_IsValidMACAddr("0002D1AABBCCDD", 14), 0);
    EXPECT_EQ(NetUtility_IsValidMACAddr("0002D1AABB", 10), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[NetUtility_IsValidMACAddr] Invalid MAC address length\r\n"
              "[NetUtility_IsValidMACAddr] Invalid MAC address length\r\n");
}

TEST(NetUtilityIsValidDomainName, EmptyNameNeverReachesTheResolver) {
    EXPECT_EQ(NetUtility_IsValidDomainName(nullptr), 0);
    EXPECT_EQ(NetUtility_IsValidDomainName(""), 0);
}

// Private means 10/8, 172.16/12 or 192.168/16, each checked one step inside and outside its edges.
// Text that fails NetUtility_IsValidIP is never private, while "10..2.3", accepted there, is.
// AnalysisIPAddress returns 0 and sets kind to 1 for private or 2 for anything else, including
// invalid and empty text.
TEST(NetenvDetectorIsPrivateIP, ThreePrivateRangesOnly) {
    const TextCase cases[] = {
        {"10.0.0.0", 1},
        {"10.255.255.255", 1},
        {"172.16.0.1", 1},
        {"172.31.255.255", 1},
        {"192.168.0.1", 1},
        {"192.168.255.255", 1},
        {"10..2.3", 1},
        {"9.255.255.255", 0},
        {"11.0.0.0", 0},
        {"172.15.255.255", 0},
        {"172.32.0.1", 0},
        {"192.167.255.255", 0},
        {"192.169.0.0", 0},
        {"169.254.1.1", 0},
        {"8.8.8.8", 0},
        {"192.168.1.300", 0},
        {"", 0},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(NetenvDetector_IsPrivateIP(c.text), c.expected) << c.text;
        uint32_t kind = 0;
        EXPECT_EQ(NetenvDetector_AnalysisIPAddress(c.text, &kind), 0);
        EXPECT_EQ(kind, c.expected ? 1u : 2u) << c.text;
    }
    // Null text gives 0 rather than an error; a null output pointer gives NETENV_E_NO_OUTPUT.
    EXPECT_EQ(NetenvDetector_IsPrivateIP(nullptr), 0);
    EXPECT_EQ(NetenvDetector_AnalysisIPAddress("10.0.0.1", nullptr), NETENV_E_NO_OUTPUT);
}

} // namespace

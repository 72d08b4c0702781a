// The simulated devices' replies, byte for byte: a client's parser tests lean on these bytes being exactly
// what lab/README.md promises, so every kind is pinned here by hand-written bytes.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "lab/devsim/reply_encoder.h"
#include "lab/devsim/sim_device.h"

namespace {

// Hex text with any blanks in it, to bytes.
std::vector<uint8_t> Hex(const std::string& text) {
    // Blanks are removed first, so the case tables can space out fields for reading.
    std::string digits;
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            digits += c;
    }
    std::vector<uint8_t> bytes;
    // The i + 1 bound drops an odd trailing digit. std::stoul throws on a pair that is not hex.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Builds count copies of one hex byte, for fields too long to write out by hand.
std::string Repeat(const std::string& byteHex, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += byteHex;
    return text;
}

// The header kHeader expects byte 02 followed by this id least significant byte first: 01 02 03
// 04.
constexpr uint32_t kRequestId = 0x04030201;
const std::string kBase = "mac=025E7A000001 name=AB ip=10.61.0.5 http=80";
const std::string kHeader = "02 01020304";
const std::string kNameMacIp = "0102 4142  0206 025e7a000001  0304 0a3d0005";

struct ReplyCase {
    const char* label;
    std::string deviceLine;
    std::string expectedHex;
};

// After the fixed items comes a 04 container whose length byte counts the sub-items inside it. In
// "plain" it holds one item 06 of 2 bytes with port 80 as 50 00, least significant first. In
// "every item" the length 0x1e is 4+4+4+8+6+4 = 30, and cap=0x10001 is stored as 01000100. The 05
// item follows the container. Each malformed= kind bends this layout in one place: a trailing zero
// byte or two, a dropped or zeroed port, lengths past the limits, unknown types, or a cut-off end.
const ReplyCase kReplyCases[] = {
    {"plain", kBase, kHeader + kNameMacIp + "0404 0602 5000"},
    {"every item",
     kBase + " port2=554 short=v2 model=PN2100 cap=0x10001 ext=a1b2 tlv5=7",
     kHeader + kNameMacIp +
         "041e 0602 5000  0702 2a02  0802 7632  0906 504e32313030  1004 01000100  1102 a1b2"
         "0504 07000000"},
    {"empty model is sent empty", kBase + " model=", kHeader + kNameMacIp + "0406 0602 5000 0900"},
    {"no name, no address", "mac=025E7A000001 http=8080", kHeader + "0206 025e7a000001  0404 0602 901f"},
    {"name longer than 40 sent as is", "mac=025E7A000001 name=" + std::string(45, 'n'),
     kHeader + "012d" + Repeat("6e", 45) + "0206 025e7a000001  0404 0602 5000"},
    {"trailing-1", kBase + " malformed=trailing-1", kHeader + kNameMacIp + "0404 0602 5000  00"},
    {"trailing-2", kBase + " malformed=trailing-2", kHeader + kNameMacIp + "0404 0602 5000  0000"},
    {"no-http", kBase + " port2=554 malformed=no-http", kHeader + kNameMacIp + "0404 0702 2a02"},
    {"http-zero", kBase + " malformed=http-zero", kHeader + kNameMacIp + "0404 0602 0000"},
    {"ext-overlong", kBase + " malformed=ext-overlong",
     kHeader + kNameMacIp + "0467 0602 5000  1161" + Repeat("ee", 97)},
    {"short-overlong", kBase + " model=PN cap=1 malformed=short-overlong",
     kHeader + kNameMacIp + "0416 0602 5000  0806 535353535353  0902 504e  1004 01000000"},
    {"model-overlong", kBase + " malformed=model-overlong",
     kHeader + kNameMacIp + "042f 0602 5000  0929" + Repeat("4d", 41)},
    {"unknown-subtype", kBase + " cap=1 malformed=unknown-subtype",
     kHeader + kNameMacIp + "040d 0602 5000  0c01 00  1004 01000000"},
    {"subitem-past-container", kBase + " malformed=subitem-past-container",
     kHeader + kNameMacIp + "0408 0602 5000  1108 abcd  0504 00000000"},
    {"unknown-type", kBase + " malformed=unknown-type", kHeader + kNameMacIp + "0404 0602 5000  0601 00"},
    {"truncated", kBase + " malformed=truncated", kHeader + kNameMacIp + "0404 06"},
    {"oversize", kBase + " malformed=oversize",
     kHeader + "0128" + Repeat("4e", 40) + "0206 025e7a000001  0304 0a3d0005" + "0490 0602 5000  0928" +
         Repeat("4d", 40) + "1160" + Repeat("ee", 96)},
};

// gtest calls this for the parameter, so failures show the label instead of a raw dump of the
// struct.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.label; }

class ReplyBytes : public testing::TestWithParam<ReplyCase> {};

// Each case is one device line. It must parse to exactly one device, then encode with kRequestId
// to the exact bytes in the table.
TEST_P(ReplyBytes, MatchTheDocumentedLayout) {
    std::vector<devsim::SimDevice> devices;
    std::string error;
    ASSERT_TRUE(devsim::ParseDeviceFile(GetParam().deviceLine, &devices, &error)) << error;
    ASSERT_EQ(devices.size(), 1u);
    std::vector<uint8_t> reply;
    ASSERT_TRUE(devsim::EncodeReply(devices[0], kRequestId, &reply, &error)) << error;
    EXPECT_EQ(reply, Hex(GetParam().expectedHex));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReplyBytes, testing::ValuesIn(kReplyCases),
                         [](const testing::TestParamInfo<ReplyCase>& info) {
                             // gtest test names allow only letters, digits and '_', so blanks and
                             // hyphens in labels become '_'.
                             std::string name;
                             for (const char* c = info.param.label; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// With only a MAC and a port, the oversize kind still has to pass 150 bytes.
TEST(ReplyBytes, OversizeExceedsWhatAReceiverReads) {
    std::vector<devsim::SimDevice> devices;
    std::string error;
    ASSERT_TRUE(devsim::ParseDeviceFile("mac=025E7A000001 http=80 malformed=oversize", &devices, &error));
    std::vector<uint8_t> reply;
    ASSERT_TRUE(devsim::EncodeReply(devices[0], 1, &reply, &error));
    EXPECT_GT(reply.size(), 150u);
}

TEST(DeviceFile, GeneratorCountsMacAndAddressUpAcrossByteBoundaries) {
    std::vector<devsim::SimDevice> devices;
    std::string error;
    ASSERT_TRUE(devsim::ParseDeviceFile("# scale\n\ngenerate count=3 mac=025E7A0000FF ip=10.61.0.255 name=PN- "
                                        "model=PN9 http=81\n",
                                        &devices, &error))
        << error;
    ASSERT_EQ(devices.size(), 3u);
    const char* const macs[] = {"025E7A0000FF", "025E7A000100", "025E7A000101"};
    const std::array<uint8_t, 4> addresses[] = {{10, 61, 0, 255}, {10, 61, 1, 0}, {10, 61, 1, 1}};
    const char* const names[] = {"PN-0000FF", "PN-000100", "PN-000101"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(devsim::MacText(devices[i].mac), macs[i]);
        EXPECT_EQ(devices[i].ip, addresses[i]);
        EXPECT_EQ(devices[i].name, names[i]);
        EXPECT_EQ(devices[i].model, "PN9");
        EXPECT_EQ(devices[i].http, 81);
    }
}

TEST(DeviceFile, DelayTakesMillisecondsUpToOneMinute) {
    // 0 and 60000 are the accepted ends of the range; 60001 and -1 are refused in the next test.
    for (uint32_t delay : {0u, 60000u}) {
        std::vector<devsim::SimDevice> devices;
        std::string error;
        ASSERT_TRUE(devsim::ParseDeviceFile("mac=025E7A000001 delay=" + std::to_string(delay), &devices, &error))
            << error;
        EXPECT_EQ(devices[0].replyDelayMs, delay);
    }
}

TEST(DeviceFile, RejectsBadLinesNamingTheLine) {
    const char* const badLines[] = {
        "name=NoMac",
        "mac=025E7A00000",
        "mac=025E7A00000G",
        "mac=025E7A000001 http=65536",
        "mac=025E7A000001 cap=-1",
        "mac=025E7A000001 cap=0x100000000",
        "mac=025E7A000001 ip=10.61.0",
        "mac=025E7A000001 ext=abc",
        "mac=025E7A000001 delay=60001",
        "mac=025E7A000001 delay=-1",
        "mac=025E7A000001 malformed=bent",
        "mac=025E7A000001 colour=blue",
        "mac=025E7A000001 loose-word",
        "generate count=0 mac=025E7A000001",
        "generate count=2 name=PN-",
    };
    for (const char* line : badLines) {
        std::vector<devsim::SimDevice> devices;
        std::string error;
        EXPECT_FALSE(devsim::ParseDeviceFile(std::string("mac=025E7A0000AA\n# note\n") + line, &devices, &error))
            << line;
        // rfind with position 0 can only match at the start, so this tests that the error begins
        // with the prefix.
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << line << " -> " << error;
    }
}

} // namespace

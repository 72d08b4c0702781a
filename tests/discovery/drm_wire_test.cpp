// The discovery wire format: every length rule of a reply, and the exact bytes the module sends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "discovery/drm_result.h"
#include "discovery/drm_wire.h"
#include "tests/discovery/reply_bytes.h"

using namespace replybytes;

namespace {

// One row of the reply table: the bytes handed to the parser, whether it must accept them, and the
// name, model and HTTP port expected on acceptance. The defaults match what Reply() builds, so
// most rows give only the description, the bytes and the verdict.
struct ReplyCase {
    const char* what;
    Bytes bytes;
    bool delivered;
    std::string name = "SETR-CAM"; // checked when delivered
    std::string model = "";
    uint16_t httpPort = 80;
};

// Lets gtest name a failing parameter by its description instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& out, const ReplyCase& c) {
    return out << c.what;
}

// The container sub-item most rows need: type 6, length 2, then 80 little-endian, so the bytes are
// {6, 2, 0x50, 0x00}.
const Bytes kPort80 = HttpPort(80);

// Rows are grouped by the rule they probe, and `delivered` is true only where the parser must
// return DRM_OK. For example, "one stray byte" appends a lone 0x01 after a complete reply, so
// reading cannot end exactly at the packet's end and the reply is rejected. "name of 41 bytes" is
// accepted, but the name is cut to 40 bytes.
const ReplyCase kReplyCases[] = {
    {"minimal reply", Reply(kPort80), true},
    {"model and port in any order", Reply(Cat({Model("QM-1"), kPort80})), true, "SETR-CAM", "QM-1"},
    {"value item of 4 bytes is read", Cat({Reply(kPort80), Item(5, Le32(7))}), true},

    // The HTTP port must be present and non-zero.
    {"no container", Cat({Header(), Name("SETR-CAM"), Mac(), Address()}), false},
    {"container without port", Reply(Model("QM-1")), false},
    {"port 0", Reply(HttpPort(0)), false},
    {"header only", Header(), false},
    {"shorter than a header", Bytes{2, 1, 2, 3}, false},

    // Reading must end exactly at the end of the packet.
    {"one stray byte", Cat({Reply(kPort80), {0x01}}), false},
    {"two stray bytes", Cat({Reply(kPort80), {0x01, 0x00}}), false},
    {"item running past the packet", Cat({Reply(kPort80), LyingItem(1, 10, Text("abc"))}), false},

    // Top-level length rules and types.
    {"unknown top-level type", Cat({Reply(kPort80), Item(6, Le16(80))}), false},
    {"top-level type 0", Cat({Reply(kPort80), Item(0, {1})}), false},
    {"empty name", Cat({Reply(kPort80), Item(1, {})}), false},
    {"MAC of 5 bytes", Cat({Reply(kPort80), Item(2, Repeat(5))}), false},
    {"MAC of 7 bytes", Cat({Reply(kPort80), Item(2, Repeat(7))}), false},
    {"address of 3 bytes", Cat({Reply(kPort80), Item(3, Repeat(3))}), false},
    {"value item of 3 bytes", Cat({Reply(kPort80), Item(5, Repeat(3))}), false},
    {"empty container", Cat({Reply(kPort80), Item(4, {})}), false},

    // Names longer than 40 bytes are cut.
    {"name of 40 bytes", Cat({Reply(kPort80), Name(std::string(40, 'N'))}), true, std::string(40, 'N')},
    {"name of 41 bytes", Cat({Reply(kPort80), Name(std::string(41, 'N'))}), true, std::string(40, 'N')},
    {"name of 255 bytes", Cat({Reply(kPort80), Name(std::string(255, 'N'))}), true, std::string(40, 'N')},

    // A sub-item that does not fit its container, or an oversized extension, rejects the reply.
    {"sub-item past its container", Reply(Cat({kPort80, LyingItem(9, 5, Text("ab"))})), false},
    {"sub-item header cut by its container", Reply(Cat({kPort80, {9}})), false},
    {"extension of 97 bytes", Reply(Cat({kPort80, Item(17, Repeat(97))})), false},
    {"extension of 96 bytes", Reply(Cat({kPort80, Item(17, Repeat(96))})), true},

    // A sub-item that breaks its own rule skips the rest of its container only.
    {"short text of 6 bytes after the port", Reply(Cat({kPort80, Item(8, Repeat(6)), Model("QM-1")})), true},
    {"short text of 6 bytes before the port", Reply(Cat({Item(8, Repeat(6)), kPort80})), false},
    {"model of 41 bytes after the port", Reply(Cat({kPort80, Model(std::string(41, 'M'))})), true},
    {"model of 40 bytes", Reply(Cat({kPort80, Model(std::string(40, 'M'))})), true, "SETR-CAM",
     std::string(40, 'M')},
    {"unknown sub-type after the port", Reply(Cat({kPort80, Item(12, Repeat(2)), Model("QM-1")})), true},
    {"sub-type 5 before the port", Reply(Cat({Item(5, Repeat(2)), kPort80})), false},
    {"port of 3 bytes", Reply(Item(6, Repeat(3, 0x50))), false},
    {"second port of 1 byte after the port", Reply(Cat({kPort80, Item(7, {1}), Model("QM-1")})), true},
    {"capability of 5 bytes after the port", Reply(Cat({kPort80, Item(16, Repeat(5)), Model("QM-1")})), true},
    {"reading goes on after a skipped container",
     Cat({Header(), Container(Cat({kPort80, Item(13, {})})), Name("AFTER")}), true, "AFTER"},
};

// The fixture only carries the ReplyCase parameter, with no set-up of its own.
class ReplyRules : public ::testing::TestWithParam<ReplyCase> {};

// The acceptance verdict must match the row. Name, model and port are compared only for accepted
// replies, because a rejected reply's record is never read.
TEST_P(ReplyRules, DeliversOnlyWhatKeepsEveryRule) {
    const ReplyCase& c = GetParam();
    // Left uninitialised on purpose: only a successful parse gives its contents meaning.
    DeviceRecord record;
    int32_t result = DRMWire_ParseReply(c.bytes.data(), c.bytes.size(), &record);
    ASSERT_EQ(result == DRM_OK, c.delivered);
    if (!c.delivered)
        return;
    // deviceName is a char array, so this compares its text up to the terminator with the expected
    // std::string.
    EXPECT_EQ(record.deviceName, c.name);
    EXPECT_EQ(record.modelName, c.model);
    EXPECT_EQ(record.httpPort, c.httpPort);
}

// Makes one test instance per row of kReplyCases.
INSTANTIATE_TEST_SUITE_P(Table, ReplyRules, ::testing::ValuesIn(kReplyCases));

// Builds one reply that carries every container sub-type and a top-level value item after the
// container. Each field of the record can then be checked against a known value; for example,
// capability 0x00030001 goes out as the bytes 01 00 03 00.
TEST(ReplyFields, EveryFieldIsDecoded) {
    Bytes extension = {1, 2, 3};
    Bytes bytes = Cat({Header(), Name("SETR-CAM"), Mac(), Address(),
                       Container(Cat({HttpPort(8080), Item(7, Le16(554)), Item(8, Text("ab")), Model("QM-1"),
                                      Item(16, Le32(0x00030001)), Item(17, extension)})),
                       Item(5, Le32(9))});
    DeviceRecord record;
    ASSERT_EQ(DRMWire_ParseReply(bytes.data(), bytes.size(), &record), DRM_OK);
    EXPECT_STREQ(record.deviceName, "SETR-CAM");
    const uint8_t mac[6] = {0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC};
    EXPECT_EQ(std::memcmp(record.mac, mac, 6), 0);
    EXPECT_STREQ(record.ipText, "192.168.0.20");
    EXPECT_STREQ(record.modelName, "QM-1");
    EXPECT_EQ(record.httpPort, 8080);
    EXPECT_EQ(record.secondPort, 554);
    EXPECT_STREQ(record.shortText, "ab");
    EXPECT_EQ(record.capability, 0x00030001u);
    // The 3-byte extension lands at the start of the fixed DEVICE_EXTENSION_SIZE buffer, and the
    // remaining bytes must be zero. The next line covers the 93 bytes after the first three, which
    // matches the table's rows where 96 bytes are accepted and 97 are rejected.
    EXPECT_EQ(Bytes(record.extension, record.extension + 4), (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(Bytes(record.extension + 3, record.extension + DEVICE_EXTENSION_SIZE), Bytes(93, 0));
}

// A reply with no type-3 item is still accepted, and its address text reads as all zeros.
TEST(ReplyFields, MissingAddressReadsAsNoAddress) {
    Bytes bytes = Cat({Header(), Name("SETR-CAM"), Mac(), Container(HttpPort(80))});
    DeviceRecord record;
    ASSERT_EQ(DRMWire_ParseReply(bytes.data(), bytes.size(), &record), DRM_OK);
    EXPECT_STREQ(record.ipText, "0.0.0.0");
}

// A search request is opcode 1 followed by the identifier in little-endian order (0x12345678
// becomes 78 56 34 12), 5 bytes in all. A MAC filter appends item type 2 with length 6 and the six
// MAC bytes, 13 bytes in all.
TEST(Requests, SearchAndAcknowledgementBytes) {
    const uint8_t filter[6] = {0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC};
    struct {
        const uint8_t* filter;
        Bytes expected;
    } cases[] = {
        {nullptr, {1, 0x78, 0x56, 0x34, 0x12}},
        {filter, {1, 0x78, 0x56, 0x34, 0x12, 2, 6, 0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC}},
    };
    for (const auto& c : cases) {
        uint8_t buffer[DRM_SEARCH_REQUEST_MAX];
        size_t length = 0;
        ASSERT_EQ(DRMWire_BuildSearchRequest(0x12345678, c.filter, buffer, sizeof buffer, &length), DRM_OK);
        EXPECT_EQ(Bytes(buffer, buffer + length), c.expected);
        // A buffer one byte too small (4 or 12 bytes) must make the builder fail rather than write
        // a partial request.
        EXPECT_EQ(DRMWire_BuildSearchRequest(0x12345678, c.filter, buffer, c.expected.size() - 1, &length),
                  DRM_FAIL);
    }
    // The acknowledgement is DRM_ACK_SIZE bytes: opcode 3, then the identifier little-endian, so
    // 0xA1B2C3D4 becomes D4 C3 B2 A1.
    uint8_t ack[DRM_ACK_SIZE];
    DRMWire_BuildAcknowledgement(0xA1B2C3D4, ack);
    EXPECT_EQ(Bytes(ack, ack + DRM_ACK_SIZE), (Bytes{3, 0xD4, 0xC3, 0xB2, 0xA1}));
}

// Only exactly 12 upper-case hex digits are accepted; a lower-case, short, long, non-hex,
// punctuated or empty text is rejected.
TEST(MacText, OnlyTwelveUpperCaseHexDigitsMakeAMac) {
    struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"0011AABBCCDD", true},
        {"0011AABBCCD", false},
        {"0011AABBCCDDE", false},
        {"0011aabbccdd", false},
        {"0011AABBCCDG", false},
        {"00-11-AA-BB-", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Pre-filled with 9 so the test can see that a rejected text leaves the output untouched.
        uint8_t mac[6] = {9, 9, 9, 9, 9, 9};
        EXPECT_EQ(DRMWire_MacTextToBytes(c.text, mac) == DRM_OK, c.valid) << c.text;
        // Converting back must reproduce the input exactly. Checking mac[2] == 0xAA confirms byte
        // order: "0011AABBCCDD" puts AA third.
        if (c.valid) {
            char back[DRM_MAC_TEXT_LENGTH + 1];
            DRMWire_MacBytesToText(mac, back);
            EXPECT_STREQ(back, c.text);
            EXPECT_EQ(mac[2], 0xAA);
        } else {
            EXPECT_EQ(mac[0], 9) << "a rejected text leaves the output alone";
        }
    }
}

} // namespace

// The query builder at the length limits of a host name: the encoded name (labels with their length bytes
// and the root's zero byte) never exceeds 255 bytes, and the query never exceeds DNS_MAX_QUERY_SIZE.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "devctl/porting/dns_message.h"

namespace {

// A host name of `length` characters made of 63-character labels, optionally with a trailing dot.
std::string HostName(size_t length, bool trailingDot) {
    std::string name;
    while (name.size() < length) {
        if (!name.empty() && (name.size() + 1) % 64 == 0)
            name += '.';
        else
            name += 'a';
    }
    if (name.back() == '.')
        name.back() = 'b';
    return trailingDot ? name + "." : name;
}

struct LengthCase {
    const char* label;
    size_t characters;
    bool trailingDot;
    bool accepted;
};

const LengthCase kLengthCases[] = {
    {"253 characters", 253, false, true},
    {"253 characters and the dot", 253, true, true},
    {"254 characters", 254, false, false},
    {"254 characters and the dot", 254, true, false},
    {"255 characters", 255, false, false},
};

TEST(DnsMessageBuildQuery, NamesAtTheLengthLimit) {
    for (const LengthCase& c : kLengthCases) {
        const std::string name = HostName(c.characters, c.trailingDot);
        // One byte more than the builder may use, so a write past its end shows in the last byte.
        uint8_t query[DNS_MAX_QUERY_SIZE + 1];
        std::memset(query, 0xA5, sizeof query);
        size_t length = 0;
        const int32_t result = DnsMessage_BuildQuery(name.c_str(), 0x1234, DNS_TYPE_A, query, &length);
        EXPECT_EQ(result == 0, c.accepted) << c.label;
        EXPECT_EQ(query[DNS_MAX_QUERY_SIZE], 0xA5) << c.label << ": wrote past the query buffer";
        if (result != 0)
            continue;
        EXPECT_LE(length, static_cast<size_t>(DNS_MAX_QUERY_SIZE)) << c.label;
        // The name runs from the header to the question's type and class, and ends with the root.
        const size_t encodedName = length - DNS_HEADER_SIZE - 4;
        EXPECT_LE(encodedName, 255u) << c.label;
        EXPECT_EQ(query[DNS_HEADER_SIZE + encodedName - 1], 0) << c.label;
    }
}

TEST(DnsMessageBuildQuery, OneQuestionAsLabels) {
    uint8_t query[DNS_MAX_QUERY_SIZE];
    size_t length = 0;
    ASSERT_EQ(DnsMessage_BuildQuery("www.example.org.", 0xBEEF, DNS_TYPE_A, query, &length), 0);
    const uint8_t expected[] = {
        0xBE, 0xEF, 0x01, 0x00, 0, 1,   0,   0,   0,   0,   0,   0, // header, recursion desired
        3,    'w',  'w',  'w',  7, 'e', 'x', 'a', 'm', 'p', 'l', 'e',
        3,    'o',  'r',  'g',  0, 0,   1,   0,   1}; // root, type A, class IN
    ASSERT_EQ(length, sizeof expected);
    EXPECT_EQ(std::memcmp(query, expected, sizeof expected), 0);
}

TEST(DnsMessageBuildQuery, NamesThatAreNoLabels) {
    const std::string longLabel(64, 'a');
    for (const char* name : {"", ".", "a..b", ".a", longLabel.c_str()}) {
        uint8_t query[DNS_MAX_QUERY_SIZE];
        size_t length = 0;
        EXPECT_EQ(DnsMessage_BuildQuery(name, 1, DNS_TYPE_A, query, &length), -1) << '"' << name << '"';
    }
}

} // namespace

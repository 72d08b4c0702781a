// The one-shot DNS query against a hand-made server that answers in every way a server (or an attacker on
// the path) might.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>

#include "netenv/net_utility.h"
#include "tests/netenv/private_namespace_test.h"
#include "tests/support/fake_dns_server.h"

namespace netenv_test {
namespace {

using test_support::Bytes;
using test_support::FakeDnsServer;
using test_support::Responder;
namespace dns = test_support::dns;

// Preloaded into the output before each call, so finding it afterwards shows that the resolver
// never wrote the output.
constexpr uint32_t kUnchanged = 0xDEADBEEF;

Bytes IPv4(const char* text) {
    in_addr value{};
    inet_pton(AF_INET, text, &value);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value.s_addr);
    return Bytes(bytes, bytes + 4);
}

// The same address as the s_addr word, which is the form the tests compare the resolver's output
// against.
uint32_t Ip(const char* text) {
    in_addr value{};
    inet_pton(AF_INET, text, &value);
    return value.s_addr;
}

// The identifier is the header's first two bytes, big-endian: bytes 0x12, 0x34 give 0x1234.
uint16_t QueryId(const Bytes& query) {
    return static_cast<uint16_t>((query[0] << 8) | query[1]);
}

// `respond` builds the server's reply from the query it received, so a reply can echo the query's
// identifier and question.
struct AnswerCase {
    const char* name;
    Responder respond;
    int32_t result;
    uint32_t address; // kUnchanged when the output must keep its value
};

// The first cases are accepted and return 0; every case from WrongIdentifier on must return -1 and
// leave the output alone.
const AnswerCase kAnswerCases[] = {
    {"SingleA",
     [](const Bytes& q) {
         Bytes a = dns::AnswerHeader(q, 1);
         dns::AppendRecord(&a, 1, IPv4("192.0.2.7"));
         return a;
     },
     0, Ip("192.0.2.7")},
    {"CnameChainThenA",
     [](const Bytes& q) {
         // Two CNAME (type 5) records come before the A record, so the resolver must walk past
         // both to reach the address.
         Bytes a = dns::AnswerHeader(q, 3);
         dns::AppendRecord(&a, 5, dns::Labels("edge.example.net"));
         dns::AppendRecord(&a, 5, dns::Labels("cache.example.net"));
         dns::AppendRecord(&a, 1, IPv4("198.51.100.23"));
         return a;
     },
     0, Ip("198.51.100.23")},
    {"CnameOnlyIsAcceptedWithoutAddress",
     [](const Bytes& q) {
         // A lone CNAME still returns 0, but nothing is written: the call succeeds without an
         // address.
         Bytes a = dns::AnswerHeader(q, 1);
         dns::AppendRecord(&a, 5, dns::Labels("edge.example.net"));
         return a;
     },
     0, kUnchanged},
    {"OtherTypeEndsTheWalk",
     [](const Bytes& q) {
         // A type 16 record first stops the walk, so the A record after it is never read, even
         // though the call returns 0.
         Bytes a = dns::AnswerHeader(q, 2);
         dns::AppendRecord(&a, 16, {3, 'a', 'b', 'c'});
         dns::AppendRecord(&a, 1, IPv4("192.0.2.8"));
         return a;
     },
     0, kUnchanged},
    {"ARecordWithoutFourBytesIsPassedOver",
     [](const Bytes& q) {
         // Six bytes of A data are not an IPv4 address; this record is skipped and the next A
         // record supplies the result.
         Bytes a = dns::AnswerHeader(q, 2);
         dns::AppendRecord(&a, 1, {1, 2, 3, 4, 5, 6});
         dns::AppendRecord(&a, 1, IPv4("192.0.2.9"));
         return a;
     },
     0, Ip("192.0.2.9")},
    {"WrongIdentifier",
     [](const Bytes& q) {
         // The reply's identifier is one more than the query's, so it does not match.
         Bytes a = dns::AnswerHeader(q, 1, static_cast<uint16_t>(QueryId(q) + 1));
         dns::AppendRecord(&a, 1, IPv4("192.0.2.7"));
         return a;
     },
     -1, kUnchanged},
    {"ZeroAnswers", [](const Bytes& q) { return dns::AnswerHeader(q, 0); }, -1, kUnchanged},
    {"TwoQuestions",
     [](const Bytes& q) {
         // Byte 5 is the low byte of the question count, so the header now claims two questions.
         Bytes a = dns::AnswerHeader(q, 1);
         a[5] = 2;
         dns::AppendRecord(&a, 1, IPv4("192.0.2.7"));
         return a;
     },
     -1, kUnchanged},
    {"QuestionNotOfTypeA",
     [](const Bytes& q) {
         // The echoed question ends with a two-byte type and a two-byte class, so size-3 is the
         // type's low byte; it is set to 28 (AAAA).
         Bytes a = dns::AnswerHeader(q, 1);
         a[a.size() - 3] = 28;
         dns::AppendRecord(&a, 1, IPv4("192.0.2.7"));
         return a;
     },
     -1, kUnchanged},
    {"HeaderOnlyPartly", [](const Bytes& q) { return Bytes(q.begin(), q.begin() + 10); }, -1, kUnchanged},
    {"TruncatedInsideTheARecord",
     [](const Bytes& q) {
         Bytes a = dns::AnswerHeader(q, 1);
         dns::AppendRecord(&a, 1, IPv4("192.0.2.7"));
         // The last two bytes are cut off, so only half of the A record's address remains.
         a.resize(a.size() - 2);
         return a;
     },
     -1, kUnchanged},
    {"DataLengthPastTheEnd",
     [](const Bytes& q) {
         Bytes a = dns::AnswerHeader(q, 2);
         dns::AppendRecord(&a, 5, dns::Labels("edge.example.net"));
         // The byte just before the CNAME's data is the low byte of its data length; 200 runs past
         // the end of the packet.
         a[a.size() - dns::Labels("edge.example.net").size() - 1] = 200;
         dns::AppendRecord(&a, 1, IPv4("192.0.2.7"));
         return a;
     },
     -1, kUnchanged},
    {"CompressionLoop",
     [](const Bytes& q) {
         Bytes a = dns::AnswerHeader(q, 1);
         const size_t self = a.size();
         dns::AppendRecord(&a, 1, IPv4("192.0.2.7"));
         // The record's name becomes a compression pointer to its own offset (offset 40 gives
         // 0xC0, 0x28), so following it loops forever.
         a[self] = static_cast<uint8_t>(0xC0 | (self >> 8));
         a[self + 1] = static_cast<uint8_t>(self);
         return a;
     },
     -1, kUnchanged},
    {"PointerPastThePacket",
     [](const Bytes& q) {
         Bytes a = dns::AnswerHeader(q, 1);
         const size_t name = a.size();
         dns::AppendRecord(&a, 1, IPv4("192.0.2.7"));
         // The pointer 0xC1F0 means offset 0x1F0 (496), which lies beyond this short packet.
         a[name] = 0xC1;
         a[name + 1] = 0xF0;
         return a;
     },
     -1, kUnchanged},
    {"SilentServer", [](const Bytes&) { return Bytes(); }, -1, kUnchanged},
};

class NetUtilityDNSResolve : public PrivateNamespaceTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(NetUtilityDNSResolve, AnswerIsAcceptedOnlyWhenWellFormed) {
    FakeDnsServer server;
    std::string error;
    ASSERT_TRUE(server.Start(GetParam().respond, &error)) << error;
    uint32_t address = kUnchanged;
    EXPECT_EQ(NetUtility_DNSResolve("127.0.0.1", "www.debian.org", 1, &address), GetParam().result);
    EXPECT_EQ(address, GetParam().address);
}

// Each case name becomes the test name, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Answers, NetUtilityDNSResolve, testing::ValuesIn(kAnswerCases),
                         [](const testing::TestParamInfo<AnswerCase>& info) {
                             return std::string(info.param.name);
                         });

using NetUtilityDNSQuery = PrivateNamespaceTest;

// Both queries must match one byte image: the echoed identifier, flags 0x0100 (recursion desired),
// one question, and zero counts elsewhere.
TEST_F(NetUtilityDNSQuery, SendsOneRecursiveAQuestion) {
    FakeDnsServer server;
    std::string error;
    ASSERT_TRUE(server.Start(kAnswerCases[0].respond, &error)) << error;
    uint32_t address = 0;
    // With a trailing dot the name must encode the same as without one; the loop below holds both
    // queries to the same bytes.
    EXPECT_EQ(NetUtility_DNSResolve("127.0.0.1", "www.debian.org.", 1, &address), 0);
    EXPECT_EQ(NetUtility_DNSResolve("127.0.0.1", "www.debian.org", 1, &address), 0);
    const std::vector<Bytes> queries = server.Queries();
    ASSERT_EQ(queries.size(), 2u);
    for (const Bytes& query : queries) {
        Bytes expected = {query[0], query[1], 0x01, 0x00, 0, 1, 0, 0, 0, 0, 0, 0};
        const Bytes name = dns::Labels("www.debian.org");
        expected.insert(expected.end(), name.begin(), name.end());
        // QTYPE 1 and QCLASS 1: an A question in class IN.
        expected.insert(expected.end(), {0, 1, 0, 1});
        EXPECT_EQ(query, expected);
    }
}

// The query's socket is connected to the server asked, so an answer that arrives first from another port
// (a forger racing the server with a guessed identifier) never reaches the parser.
TEST_F(NetUtilityDNSQuery, TakesOnlyTheAnswerFromTheServerAsked) {
    FakeDnsServer server;
    server.SetStrayAnswer([](const Bytes& q) {
        Bytes a = dns::AnswerHeader(q, 1);
        dns::AppendRecord(&a, 1, IPv4("203.0.113.66"));
        return a;
    });
    std::string error;
    ASSERT_TRUE(server.Start(kAnswerCases[0].respond, &error)) << error;
    uint32_t address = kUnchanged;
    EXPECT_EQ(NetUtility_DNSResolve("127.0.0.1", "www.debian.org", 1, &address), 0);
    EXPECT_EQ(address, Ip("192.0.2.7"));
}

// Each rejected call prints one trace line to standard output, returns -1, and leaves the output
// unwritten.
TEST_F(NetUtilityDNSQuery, RefusesMissingOrUnwritableArguments) {
    struct Case {
        const char* server;
        const char* host;
        bool withOutput;
        const char* trace;
    };
    // 64 characters is one more than a DNS label may hold.
    const std::string longLabel(64, 'a');
    // Four 63-character labels make 255 characters of text, but their wire form is 4 × 64 + 1 =
    // 257 bytes, over the 255-byte limit.
    const std::string longName = std::string(63, 'a') + "." + std::string(63, 'b') + "." +
                                 std::string(63, 'c') + "." + std::string(63, 'd');
    const Case cases[] = {
        {nullptr, "www.debian.org", true, "[NetUtility_DNSResolve] Need DNS server IP\r\n"},
        {"", "www.debian.org", true, "[NetUtility_DNSResolve] Need DNS server IP\r\n"},
        {"127.0.0.1", nullptr, true, "[NetUtility_DNSResolve] Invalid argument\r\n"},
        {"127.0.0.1", "www.debian.org", false, "[NetUtility_DNSResolve] Invalid argument\r\n"},
        {"not-an-address", "www.debian.org", true, "[NetUtility_DNSResolve] Invalid argument\r\n"},
        {"127.0.0.1", "", true, "[NetUtility_DNSResolve] Invalid argument\r\n"},
        {"127.0.0.1", "www..org", true, "[NetUtility_DNSResolve] Invalid argument\r\n"},
        {"127.0.0.1", longLabel.c_str(), true, "[NetUtility_DNSResolve] Invalid argument\r\n"},
        {"127.0.0.1", longName.c_str(), true, "[NetUtility_DNSResolve] Invalid argument\r\n"},
    };
    for (const Case& c : cases) {
        uint32_t address = kUnchanged;
        testing::internal::CaptureStdout();
        // With no output pointer the call must still be refused; `address` stays unchanged because
        // it was never passed.
        EXPECT_EQ(NetUtility_DNSResolve(c.server, c.host, 1, c.withOutput ? &address : nullptr), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.trace) << (c.host ? c.host : "(no host)");
        EXPECT_EQ(address, kUnchanged);
    }
}

} // namespace
} // namespace netenv_test

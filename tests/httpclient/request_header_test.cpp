// The exact request the client sends.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <string.h>

#include <ostream>
#include <string>

#include "httpclient/http_client_context.h"

namespace {

// address is dotted text, turned into the binary address only when not empty, so an empty entry
// leaves the zeroed record's address at 0.
struct ComposeCase {
    const char* name;
    const char* host;
    const char* address; // dotted, or empty for none
    uint16_t port;
    const char* userAgent;
    const char* uri;
    const char* expected;
};

void PrintTo(const ComposeCase& c, std::ostream* out) {
    *out << c.name;
}

class HttpClientRequestHeaderTest : public testing::TestWithParam<ComposeCase> {};

// Builds the client record by hand and calls the compose step directly, with no socket involved.
TEST_P(HttpClientRequestHeaderTest, ComposesTheLinesInOrder) {
    const ComposeCase& t = GetParam();
    HTTPClient c;
    memset(&c, 0, sizeof c);
    snprintf(c.host, sizeof c.host, "%s", t.host);
    if (t.address[0] != '\0')
        inet_pton(AF_INET, t.address, &c.address);
    c.port = t.port;
    snprintf(c.userAgent, sizeof c.userAgent, "%s", t.userAgent);
    snprintf(c.uri, sizeof c.uri, "%s", t.uri);
    // The composed text ends after "Connection: close\r\n"; the blank line that closes the header
    // is not part of it.
    HTTPClient_State_Compose(&c);
    EXPECT_EQ(std::string(c.header, c.headerLength), t.expected);
}

// The Host line uses the host text when one is set and the dotted address otherwise, always
// followed by ":port". An empty userAgent is replaced by the default agent text.
const ComposeCase kComposeCases[] = {
    {"HostTextPort80DefaultAgent", "checkip.example.test", "", 80, "", "/",
     "GET / HTTP/1.1\r\nAccept: */*\r\nHost: checkip.example.test:80\r\nUser-Agent: QMTX (ver=10)\r\n"
     "Pragma: no-cache\r\nCache-Control: no-cache\r\nConnection: close\r\n"},
    {"DottedAddressWhenNoHostText", "", "10.61.0.1", 49152, "", "/rootDesc.xml?a=1&b",
     "GET /rootDesc.xml?a=1&b HTTP/1.1\r\nAccept: */*\r\nHost: 10.61.0.1:49152\r\nUser-Agent: QMTX "
     "(ver=10)\r\n"
     "Pragma: no-cache\r\nCache-Control: no-cache\r\nConnection: close\r\n"},
    {"HostTextWinsOverAddressAndAgentGiven", "router.lan", "10.61.0.1", 8080, "DDNS 2.1.7", "/ip",
     "GET /ip HTTP/1.1\r\nAccept: */*\r\nHost: router.lan:8080\r\nUser-Agent: DDNS 2.1.7\r\n"
     "Pragma: no-cache\r\nCache-Control: no-cache\r\nConnection: close\r\n"},
    // Texts are placed as data: a percent sign in them is sent as it stands.
    {"PercentSignsAreData", "h%s", "", 80, "a%n%d", "/%s%x",
     "GET /%s%x HTTP/1.1\r\nAccept: */*\r\nHost: h%s:80\r\nUser-Agent: a%n%d\r\n"
     "Pragma: no-cache\r\nCache-Control: no-cache\r\nConnection: close\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Compose, HttpClientRequestHeaderTest, testing::ValuesIn(kComposeCases),
                         [](const testing::TestParamInfo<ComposeCase>& info) { return info.param.name; });

// The longest texts the record can carry still leave the header whole, with room for its last line.
TEST(HttpClientRequestHeaderLimits, LongestFieldsFit) {
    // Each text fills its field up to one byte short, leaving room for the terminator.
    HTTPClient c;
    memset(&c, 0, sizeof c);
    memset(c.host, 'h', sizeof c.host - 1);
    memset(c.uri, 'u', sizeof c.uri - 1);
    memset(c.userAgent, 'a', sizeof c.userAgent - 1);
    c.port = 65535;
    HTTPClient_State_Compose(&c);
    const std::string header(c.header, c.headerLength);
    // The + 2 leaves room within HTTPCLIENT_HEADER_SIZE for the CR LF that closes the header.
    EXPECT_LT(header.size() + 2, (size_t)HTTPCLIENT_HEADER_SIZE);
    // 19 is the length of "Connection: close\r\n", so the last line is present in full.
    EXPECT_EQ(header.substr(header.size() - 19), "Connection: close\r\n");
}

} // namespace

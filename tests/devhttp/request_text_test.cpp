// The exact bytes of composed requests: every form a device or proxy can receive.
#include <gtest/gtest.h>

#include <string>

#include "base/os_result.h"
#include "devctl/http/http_request_text.h"

namespace {

DeviceHttpRequest Record(const char* url, bool post) {
    DeviceHttpRequest r = {};
    EXPECT_EQ(DeviceHttp_SetupRequest(&r, 0, nullptr, 0, "10.61.0.20", 80), 0);
    EXPECT_EQ(DeviceHttp_SetUrl(&r, url), 0);
    r.post = post ? 1 : 0;
    return r;
}

// One expected composition: the record, whether the request line takes the absolute form, the
// device and proxy authorisation lines copied in as they are, and the exact bytes expected. name
// becomes the parameterised test's suffix, so it must be unique and a valid test name.
struct TextCase {
    const char* name;
    DeviceHttpRequest request;
    int absoluteForm;
    const char* deviceLine;
    const char* proxyLine;
    const char* expected;
};

// Composes into a stack buffer of DEVICE_HTTP_HEADER_BUFFER bytes and builds the string from the
// reported length rather than from a terminating NUL, so stray bytes past the request or a wrong
// length show up in the comparison.
std::string Compose(const TextCase& c) {
    char out[DEVICE_HTTP_HEADER_BUFFER];
    uint32_t length = 0;
    EXPECT_EQ(HttpRequestText_Compose(&c.request, c.absoluteForm, c.deviceLine, c.proxyLine, out, sizeof out,
                                      &length),
              0);
    return std::string(out, length);
}

// Each case holds a copy of the record at the moment it is pushed. A later change to a local r,
// such as the options set further down, only reaches the cases pushed after that change.
std::vector<TextCase> TextCases() {
    std::vector<TextCase> cases;
    cases.push_back({"GetNoQuery", Record("/cgi-bin/admin/getparam.cgi", false), 0, "", "",
                     "GET /cgi-bin/admin/getparam.cgi HTTP/1.0\r\nUser-Agent: QMTX (ver=40)\r\n"
                     "Accept: */*\r\nHost: 10.61.0.20\r\n\r\n"});
    // A URL ending in "?" keeps "?" as its query. For a GET the query is written straight after
    // the path, so the request line carries the bare question mark unchanged.
    cases.push_back({"GetWithQueryInRequestLine", Record("/cgi-bin/admin/getparam_cache.cgi?", false), 0, "",
                     "",
                     "GET /cgi-bin/admin/getparam_cache.cgi? HTTP/1.0\r\nUser-Agent: QMTX (ver=40)\r\n"
                     "Accept: */*\r\nHost: 10.61.0.20\r\n\r\n"});
    // For a POST the query without its leading "?" becomes the body. "system_hostname=a" is 17
    // bytes, which matches Content-Length: 17, and only the path goes in the request line.
    cases.push_back({"PostBodyAndLength", Record("/cgi-bin/admin/setparam.cgi?system_hostname=a", true), 0,
                     "", "",
                     "POST /cgi-bin/admin/setparam.cgi HTTP/1.0\r\nUser-Agent: QMTX (ver=40)\r\n"
                     "Accept: */*\r\nHost: 10.61.0.20\r\nContent-Length: 17\r\n\r\nsystem_hostname=a"});
    // With no query at all, a POST still sends a body: the single byte "?", announced with
    // Content-Length: 1.
    cases.push_back({"PostEmptyQuerySendsQuestionMark", Record("/cgi-bin/admin/setparam.cgi", true), 0, "",
                     "",
                     "POST /cgi-bin/admin/setparam.cgi HTTP/1.0\r\nUser-Agent: QMTX (ver=40)\r\n"
                     "Accept: */*\r\nHost: 10.61.0.20\r\nContent-Length: 1\r\n\r\n?"});
    {
        // queryOverride replaces the split query, and its first character is dropped just as "?"
        // would be. "#&system_reset=1" therefore sends the 15 bytes "&system_reset=1".
        DeviceHttpRequest r = Record("/cgi-bin/admin/setparam.cgi?x=1", true);
        r.queryOverride = "#&system_reset=1";
        cases.push_back({"OverrideReplacesQuery", r, 0, "", "",
                         "POST /cgi-bin/admin/setparam.cgi HTTP/1.0\r\nUser-Agent: QMTX (ver=40)\r\n"
                         "Accept: */*\r\nHost: 10.61.0.20\r\nContent-Length: 15\r\n\r\n&system_reset=1"});
    }
    {
        // Extra headers follow Host in a fixed order: the cookie, then a "yes" header for each
        // option flag, then the device line, then the proxy line. Both authorisation texts are
        // copied verbatim.
        DeviceHttpRequest r = Record("/a.cgi?b", false);
        snprintf(r.sessionCookie, sizeof r.sessionCookie, "c00kie");
        r.options = DEVICE_HTTP_OPTION_CAMCFG_RELAY | DEVICE_HTTP_OPTION_ONE_SOCKET |
                    DEVICE_HTTP_OPTION_VERIFY_PASS_PROXY;
        cases.push_back(
            {"CookieOptionsAndAuthorisationInOrder", r, 0, "Authorization: Basic eA==\r\n",
             "Proxy-Authorization: Basic eQ==\r\n",
             "GET /a.cgi?b HTTP/1.0\r\nUser-Agent: QMTX (ver=40)\r\nAccept: */*\r\n"
             "Host: 10.61.0.20\r\nx-sessioncookie: c00kie\r\nCamCfgRelay: yes\r\nOneSocket: yes\r\n"
             "VerifyPassProxy: yes\r\nAuthorization: Basic eA==\r\nProxy-Authorization: Basic eQ==\r\n"
             "\r\n"});
    }
    {
        DeviceHttpRequest r = {};
        EXPECT_EQ(DeviceHttp_SetupRequest(&r, 1, "10.61.0.1", 3128, "10.61.0.20", 8080), 0);
        EXPECT_EQ(DeviceHttp_SetUrl(&r, "/cgi-bin/admin/getparam.cgi?x"), 0);
        // With absoluteForm 1, absolutePrefix goes in front of path and query. The Host header
        // still names only the device host, without the port.
        cases.push_back({"ProxyAbsoluteForm", r, 1, "", "",
                         "GET http://10.61.0.20:8080/cgi-bin/admin/getparam.cgi?x HTTP/1.0\r\n"
                         "User-Agent: QMTX (ver=40)\r\nAccept: */*\r\nHost: 10.61.0.20\r\n\r\n"});
        // The same record with absoluteForm 0 writes the plain path, so the prefix is used only
        // when the caller asks for the absolute form.
        cases.push_back({"ProxyInsideTunnelUsesPlainPath", r, 0, "", "",
                         "GET /cgi-bin/admin/getparam.cgi?x HTTP/1.0\r\n"
                         "User-Agent: QMTX (ver=40)\r\nAccept: */*\r\nHost: 10.61.0.20\r\n\r\n"});
    }
    {
        // A tunnelled GET uses a different header set. The cookie comes right after User-Agent,
        // Accept carries the type chosen by tunnelKind (1 here), the two no-cache headers follow,
        // and no Host header is written.
        DeviceHttpRequest r = Record("/tunnel.cgi", false);
        r.tunnelled = 1;
        r.tunnelKind = 1;
        snprintf(r.sessionCookie, sizeof r.sessionCookie, "s1");
        cases.push_back(
            {"TunnelledGetRtsp", r, 0, "", "",
             "GET /tunnel.cgi HTTP/1.0\r\nUser-Agent: QMTX (ver=40)\r\nx-sessioncookie: s1\r\n"
             "Accept: application/x-rtsp-tunnelled\r\nPragma: no-cache\r\nCache-Control: no-cache\r\n"
             "\r\n"});
    }
    {
        // A tunnelled POST with tunnelKind 0 names the qmtx type in Content-Type. It announces the
        // fixed length 32767 rather than the body size, yet still writes "a=1" as the body.
        DeviceHttpRequest r = Record("/tunnel.cgi?a=1", true);
        r.tunnelled = 1;
        snprintf(r.sessionCookie, sizeof r.sessionCookie, "s2");
        cases.push_back({"TunnelledPostQmtxAnnouncesLongBody", r, 0, "", "",
                         "POST /tunnel.cgi HTTP/1.0\r\nUser-Agent: QMTX (ver=40)\r\nx-sessioncookie: s2\r\n"
                         "Content-Type: application/x-qmtx-tunnelled\r\nPragma: no-cache\r\n"
                         "Cache-Control: no-cache\r\nContent-Length: 32767\r\n"
                         "Expires: Sun, 9 Jan 1972 00:00:00 GMT\r\n\r\na=1"});
        // Setting VERIFY_PASS_PROXY makes the announced length the real body length (3 for "a=1")
        // and appends its header after Expires. The case above was pushed as a copy, so it keeps
        // options at 0.
        r.options = DEVICE_HTTP_OPTION_VERIFY_PASS_PROXY;
        cases.push_back({"TunnelledPostVerifyPassProxyCountsQuery", r, 0, "", "",
                         "POST /tunnel.cgi HTTP/1.0\r\nUser-Agent: QMTX (ver=40)\r\nx-sessioncookie: s2\r\n"
                         "Content-Type: application/x-qmtx-tunnelled\r\nPragma: no-cache\r\n"
                         "Cache-Control: no-cache\r\nContent-Length: 3\r\n"
                         "Expires: Sun, 9 Jan 1972 00:00:00 GMT\r\nVerifyPassProxy: yes\r\n\r\na=1"});
    }
    {
        // A tunnelled POST with an empty query sends no body bytes, not even the "?" that a plain
        // POST sends. The cookie was never set, yet the x-sessioncookie header is still written
        // with an empty value.
        DeviceHttpRequest r = Record("/tunnel.cgi", true);
        r.tunnelled = 1;
        r.tunnelKind = 1;
        cases.push_back({"TunnelledPostEmptyQueryHasNoBody", r, 0, "", "",
                         "POST /tunnel.cgi HTTP/1.0\r\nUser-Agent: QMTX (ver=40)\r\nx-sessioncookie: \r\n"
                         "Content-Type: application/x-rtsp-tunnelled\r\nPragma: no-cache\r\n"
                         "Cache-Control: no-cache\r\nContent-Length: 32767\r\n"
                         "Expires: Sun, 9 Jan 1972 00:00:00 GMT\r\n\r\n"});
    }
    return cases;
}

// Fixture with no state of its own; each instance receives one TextCase.
class RequestTextTest : public ::testing::TestWithParam<TextCase> {};

// Compares whole strings, so any difference in header order, spacing or line endings fails the
// case.
TEST_P(RequestTextTest, ComposesExactBytes) {
    EXPECT_EQ(Compose(GetParam()), GetParam().expected);
}

// TextCases() runs once when the suite is registered, and the lambda turns each case's name into
// the test suffix.
INSTANTIATE_TEST_SUITE_P(Forms, RequestTextTest, ::testing::ValuesIn(TextCases()),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(RequestTextConnectTest, ConnectNamesTargetAndCarriesProxyCredentials) {
    DeviceHttpRequest r = {};
    ASSERT_EQ(DeviceHttp_SetupRequest(&r, 1, "10.61.0.1", 3128, "10.61.0.20", 80), 0);
    char out[512];
    uint32_t length = 0;
    ASSERT_EQ(
        HttpRequestText_ComposeConnect(&r, "Proxy-Authorization: Basic eQ==\r\n", out, sizeof out, &length),
        0);
    EXPECT_EQ(std::string(out, length), "CONNECT 10.61.0.20:80 HTTP/1.0\r\nUser-Agent: QMTX (ver=40)\r\n"
                                        "Content-Length: 0\r\nHost: 10.61.0.20\r\nPragma: no-cache\r\n"
                                        "Proxy-Authorization: Basic eQ==\r\n\r\n");
}

// A POST's query is its body, counted by Content-Length: its line breaks are content and go as they are.
TEST(RequestTextRefusalTest, PostBodyKeepsItsLineBreaks) {
    // The POST query holds a bare "\n" and quotes. As the body it is 24 bytes, newline included:
    // 11 for EZ_SSID="a", 1 for the newline and 12 for EZ_Channel=0.
    DeviceHttpRequest r = Record("/cgi-bin/admin/wlconn_test_start.cgi?EZ_SSID=\"a\"\nEZ_Channel=0", true);
    char out[DEVICE_HTTP_HEADER_BUFFER];
    uint32_t length = 0;
    // Line breaks elsewhere in a request are refused (next test), so this checks that only the
    // body is exempt.
    ASSERT_EQ(HttpRequestText_Compose(&r, 0, "", "", out, sizeof out, &length), 0);
    EXPECT_EQ(std::string(out, length), "POST /cgi-bin/admin/wlconn_test_start.cgi HTTP/1.0\r\n"
                                        "User-Agent: QMTX (ver=40)\r\nAccept: */*\r\nHost: 10.61.0.20\r\n"
                                        "Content-Length: 24\r\n\r\nEZ_SSID=\"a\"\nEZ_Channel=0");
}

// A line break in any text that lands in the request line or a header would let it write headers of its
// own; such a request is refused before anything is sent.
TEST(RequestTextRefusalTest, LineBreaksInOutsideTextAreRefused) {
    // Each entry names a record field and a function that writes CR or LF into it directly,
    // bypassing SetUrl.
    struct Field {
        const char* name;
        void (*inject)(DeviceHttpRequest*);
    };
    const Field fields[] = {
        {"path", [](DeviceHttpRequest* r) { snprintf(r->path, sizeof r->path, "/a\r\nX-Evil: 1"); }},
        {"query", [](DeviceHttpRequest* r) { snprintf(r->query, sizeof r->query, "?a=1\nX: 1"); }},
        {"override", [](DeviceHttpRequest* r) { r->queryOverride = "?a\r"; }},
        {"host", [](DeviceHttpRequest* r) { snprintf(r->hostHeader, sizeof r->hostHeader, "h\r\nX: 1"); }},
        {"user", [](DeviceHttpRequest* r) { snprintf(r->user, sizeof r->user, "root\r\nX: 1"); }},
        {"proxy user", [](DeviceHttpRequest* r) { snprintf(r->proxyUser, sizeof r->proxyUser, "p\n"); }},
        {"cookie", [](DeviceHttpRequest* r) { snprintf(r->sessionCookie, sizeof r->sessionCookie, "c\r"); }},
    };
    // A fresh record for each field, so exactly one field carries a line break in each round.
    for (const Field& field : fields) {
        DeviceHttpRequest r = Record("/cgi-bin/admin/getparam.cgi", false);
        field.inject(&r);
        char out[DEVICE_HTTP_HEADER_BUFFER];
        // length starts at 1, so the check below shows that a refusal resets it to 0 rather than
        // leaving it untouched.
        uint32_t length = 1;
        EXPECT_EQ(HttpRequestText_Compose(&r, 0, "", "", out, sizeof out, &length), OS_E_BAD_ARGUMENT)
            << field.name;
        EXPECT_EQ(length, 0u) << field.name;
        // The CONNECT composer must refuse every one of these records too, including path, query,
        // user and cookie, none of which appear in the CONNECT text shown above.
        EXPECT_EQ(HttpRequestText_ComposeConnect(&r, "", out, sizeof out, &length), OS_E_BAD_ARGUMENT)
            << field.name;
    }
}

TEST(RequestTextRefusalTest, RequestLargerThanTheBufferIsRefused) {
    DeviceHttpRequest r = Record("/cgi-bin/admin/setparam.cgi", true);
    // One "?" plus DEVICE_HTTP_HEADER_BUFFER bytes makes the body alone as long as the whole
    // buffer, so the request cannot fit however short the headers are.
    const std::string longQuery = "?" + std::string(DEVICE_HTTP_HEADER_BUFFER, 'a');
    r.queryOverride = longQuery.c_str();
    char out[DEVICE_HTTP_HEADER_BUFFER];
    uint32_t length = 0;
    EXPECT_EQ(HttpRequestText_Compose(&r, 0, "", "", out, sizeof out, &length), OS_E_BAD_ARGUMENT);
    // After the refusal out must start with a NUL, so no partial request is left in the buffer.
    EXPECT_STREQ(out, "");
}

} // namespace

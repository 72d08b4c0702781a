// The text rules of the SSDP side, without a network: a URL's port and path, the LOCATION header of an
// answer, header values, and the exact M-SEARCH request.
#include <gtest/gtest.h>

#include <string>

#include "upnp/upnp_control_point.h"
#include "upnp/upnp_xml_parser.h"

namespace {

// One row of the port and path table: the URL text, the code expected back, and the port and path
// that are compared only when that code is UPNP_OK.
struct UrlCase {
    const char* text;
    int32_t result;
    uint16_t port; // expected port (the starting port is 1234)
    const char* path;
};

class RetrievePortPathTest : public testing::TestWithParam<UrlCase> {};

// The port starts at 1234, so a relative URL, which leaves the port as it was, can be told apart
// from a URL without a port, which writes 80.
TEST_P(RetrievePortPathTest, GivesPortAndPath) {
    const UrlCase& c = GetParam();
    // The buffer holds UPNP_PATH_MAX characters plus the terminating NUL, the same room the limit
    // test below gives.
    char path[UPNP_PATH_MAX + 1] = "";
    uint16_t port = 1234;
    EXPECT_EQ(UPnPXmlParser_RetrievePortPath(c.text, path, &port), c.result);
    // Failing rows give 0 and "" in the table, but nothing is checked for them, so whatever the
    // function leaves in port and path on failure does not matter.
    if (c.result == UPNP_OK) {
        EXPECT_EQ(port, c.port);
        EXPECT_STREQ(path, c.path);
    }
}

// A slash followed by UPNP_PATH_MAX - 1 letters, so the whole path is exactly UPNP_PATH_MAX
// characters long; with a limit of 8 it would be "/ppppppp".
const std::string kLongPath = "/" + std::string(UPNP_PATH_MAX - 1, 'p');

// The path ends at CR or LF, so header text after the URL is dropped; a missing port gives 80; an
// empty port or a port above 65535 fails, and so does a full URL without a path when a path buffer
// is passed.
INSTANTIATE_TEST_SUITE_P(
    Urls, RetrievePortPathTest,
    testing::Values(UrlCase{"http://192.168.1.1:5431/dyndev/uuid", UPNP_OK, 5431, "/dyndev/uuid"},
                    UrlCase{"http://192.168.1.1:5431/dyndev/uuid\r\nEXT:\r\n", UPNP_OK, 5431, "/dyndev/uuid"},
                    UrlCase{"http://router.lan/desc.xml\n", UPNP_OK, 80, "/desc.xml"},
                    UrlCase{"http://10.0.0.1:65535/x", UPNP_OK, 65535, "/x"},
                    // A relative URL is a path as a whole and keeps the port it started with.
                    UrlCase{"/ctl/IPConn", UPNP_OK, 1234, "/ctl/IPConn"},
                    UrlCase{"ctl/IPConn", UPNP_OK, 1234, "ctl/IPConn"},
                    UrlCase{"http://10.0.0.1:/x", UPNP_E_PARSE, 0, ""},
                    UrlCase{"http://10.0.0.1:65536/x", UPNP_E_PARSE, 0, ""},
                    UrlCase{"http://10.0.0.1:123456/x", UPNP_E_PARSE, 0, ""},
                    UrlCase{"http://10.0.0.1:8080", UPNP_E_PARSE, 0, ""},
                    UrlCase{"http://10.0.0.1", UPNP_E_PARSE, 0, ""},
                    UrlCase{"", UPNP_E_PARSE, 0, ""},
                    UrlCase{"\r\n", UPNP_E_PARSE, 0, ""}));

// A path of exactly the limit is copied whole; one character more makes the call return
// UPNP_E_PARSE.
TEST(RetrievePortPath, PathOfExactlyTheLimitPassesAndOneMoreFails) {
    char path[UPNP_PATH_MAX + 1];
    uint16_t port = 0;
    EXPECT_EQ(UPnPXmlParser_RetrievePortPath(("http://h:1" + kLongPath).c_str(), path, &port), UPNP_OK);
    EXPECT_EQ(std::string(path), kLongPath);
    EXPECT_EQ(UPnPXmlParser_RetrievePortPath(("http://h:1" + kLongPath + "q").c_str(), path, &port), UPNP_E_PARSE);
}

// With a null path pointer, the same URLs that fail in the table for lack of a path are accepted,
// and only the port is written: 8080 when given, else 80.
TEST(RetrievePortPath, WithoutPathOnlyThePortCounts) {
    uint16_t port = 0;
    EXPECT_EQ(UPnPXmlParser_RetrievePortPath("http://10.0.0.1:8080", nullptr, &port), UPNP_OK);
    EXPECT_EQ(port, 8080);
    EXPECT_EQ(UPnPXmlParser_RetrievePortPath("http://10.0.0.1", nullptr, &port), UPNP_OK);
    EXPECT_EQ(port, 80);
}

struct AnswerCase {
    const char* answer;
    int32_t result;
    uint16_t port;
    const char* path;
};

class SsdpAnswerTest : public testing::TestWithParam<AnswerCase> {};

// The location starts zeroed, and the answer text is printed with a failure to show which row
// broke.
TEST_P(SsdpAnswerTest, TakesLocation) {
    const AnswerCase& c = GetParam();
    UPnPUrlPlace location{};
    EXPECT_EQ(UPnPXmlParser_Discovery(c.answer, &location), c.result) << c.answer;
    if (c.result == UPNP_OK) {
        EXPECT_EQ(location.port, c.port);
        EXPECT_STREQ(location.path, c.path);
    }
}

// The header may be written "LOCATION:" or "Location:", with or without a blank after the colon; a
// missing header, an empty value or a port above 65535 fails.
INSTANTIATE_TEST_SUITE_P(
    Answers, SsdpAnswerTest,
    testing::Values(
        AnswerCase{"HTTP/1.1 200 OK\r\nST: x\r\nLOCATION: http://192.168.1.1:5431/dyndev/uuid\r\nEXT:\r\n\r\n",
                   UPNP_OK, 5431, "/dyndev/uuid"},
        AnswerCase{"HTTP/1.1 200 OK\r\nLocation: http://10.61.0.1:5000/rootDesc.xml\r\n\r\n", UPNP_OK, 5000,
                   "/rootDesc.xml"},
        AnswerCase{"HTTP/1.1 200 OK\r\nLOCATION:http://10.61.0.1/d.xml\r\n\r\n", UPNP_OK, 80, "/d.xml"},
        // Only the two spellings count: another mix of cases, or a blank before the colon, is not a LOCATION.
        AnswerCase{"HTTP/1.1 200 OK\r\nlocation: http://10.61.0.1:5000/d.xml\r\n\r\n", UPNP_E_PARSE, 0, ""},
        AnswerCase{"HTTP/1.1 200 OK\r\nLOCATION : http://10.61.0.1:5000/d.xml\r\n\r\n", UPNP_E_PARSE, 0, ""},
        AnswerCase{"HTTP/1.1 200 OK\r\nST: x\r\n\r\n", UPNP_E_PARSE, 0, ""},
        AnswerCase{"HTTP/1.1 200 OK\r\nLOCATION: http://10.61.0.1:99999/d.xml\r\n\r\n", UPNP_E_PARSE, 0, ""},
        AnswerCase{"HTTP/1.1 200 OK\r\nLOCATION: \r\n\r\n", UPNP_E_PARSE, 0, ""}));

// The two numbers are the shortest and longest value accepted; the value stops at the first comma
// or line end, so the header gives "max-age=120".
TEST(HttpRetriever, ValueUpToLineEndOrCommaWithinItsLimits) {
    const char* answer = "HTTP/1.1 200 OK\r\nST: urn:x\r\nCACHE-CONTROL: max-age=120, private\r\nUSN: uuid:a\r\n";
    char value[32];
    EXPECT_EQ(UPnPXmlParser_HTTPRetriever(answer, "CACHE-CONTROL:", 1, 31, value), UPNP_OK);
    EXPECT_STREQ(value, "max-age=120");
    EXPECT_EQ(UPnPXmlParser_HTTPRetriever(answer, "ST:", 1, 31, value), UPNP_OK);
    EXPECT_STREQ(value, "urn:x");
    // "urn:x" has 5 characters, fewer than the minimum of 6.
    EXPECT_EQ(UPnPXmlParser_HTTPRetriever(answer, "ST:", 6, 31, value), UPNP_E_PARSE);
    // "uuid:a" has 6 characters, more than the maximum of 5.
    EXPECT_EQ(UPnPXmlParser_HTTPRetriever(answer, "USN:", 1, 5, value), UPNP_E_PARSE);
    // A header that is absent fails even with a minimum of 0.
    EXPECT_EQ(UPnPXmlParser_HTTPRetriever(answer, "SERVER:", 0, 31, value), UPNP_E_PARSE);
}

struct SearchTypeCase {
    UPnPSearchType type;
    const char* expected;
};

class SearchTypeTest : public testing::TestWithParam<SearchTypeCase> {};

// Every row passes the same device, service and "42"; the search type alone picks what goes into
// the target, and ALL and ROOT use none of them.
TEST_P(SearchTypeTest, ComposesTarget) {
    char target[128];
    ASSERT_EQ(UPnPControlPoint_MakeSearchType(GetParam().type, UPNP_DEVICE_WAN_CONNECTION, UPNP_SERVICE_TYPE_WANPPP,
                                              "42", target, sizeof target),
              UPNP_OK);
    EXPECT_STREQ(target, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SearchTypeTest,
    testing::Values(SearchTypeCase{UPNP_SEARCH_ALL, "ssdp:all"}, SearchTypeCase{UPNP_SEARCH_ROOT, "upnp:rootdevice"},
                    SearchTypeCase{UPNP_SEARCH_UUID, "uuid:device-42"},
                    SearchTypeCase{UPNP_SEARCH_DEVICE, "urn:schemas-upnp-org:device:WANConnectionDevice:1"},
                    SearchTypeCase{UPNP_SEARCH_SERVICE, "urn:schemas-upnp-org:service:WANPPPConnection:1"}));

// 16 bytes cannot hold a device URN; the buffer is then left as an empty string, and a UUID search
// with a null id also fails.
TEST(SearchType, RefusesWhatDoesNotFit) {
    char target[16];
    EXPECT_EQ(UPnPControlPoint_MakeSearchType(UPNP_SEARCH_DEVICE, UPNP_DEVICE_IGD, UPNP_SERVICE_TYPE_WANIP, nullptr,
                                              target, sizeof target),
              UPNP_FAIL);
    EXPECT_STREQ(target, "");
    EXPECT_EQ(UPnPControlPoint_MakeSearchType(UPNP_SEARCH_UUID, UPNP_DEVICE_IGD, UPNP_SERVICE_TYPE_WANIP, nullptr,
                                              target, sizeof target),
              UPNP_FAIL);
}

// The request is composed before the exchange starts; with no attempts allowed nothing is sent, which lets
// the exact bytes be checked without a network.
TEST(MSearch, ExactRequestForTheGatewaySearch) {
    // The config is zeroed so that every field not set here starts at zero; version must be
    // UPNP_CONTROL_POINT_VERSION.
    UPnPControlPointConfig config{};
    config.version = UPNP_CONTROL_POINT_VERSION;
    config.defaultRouter = 0x0100000a;
    std::snprintf(config.localAddress, sizeof config.localAddress, "10.0.0.2");
    std::snprintf(config.mac, sizeof config.mac, "00a0b0c0d0e0");
    UPnPControlPoint* controlPoint = nullptr;
    ASSERT_EQ(UPNPControlPoint_Initial(&controlPoint, &config), UPNP_OK);
    // For a device search the ST line carries the device type only; the service passed here does
    // not appear in the request.
    EXPECT_EQ(UPNPControlPoint_Discovery(controlPoint, UPNP_SEARCH_DEVICE, UPNP_DEVICE_IGD, UPNP_SERVICE_TYPE_WAN_COMMON,
                                         nullptr, 0),
              UPNP_E_ARGUMENT);
    EXPECT_STREQ(controlPoint->searchText, "M-SEARCH * HTTP/1.1\r\n"
                                           "HOST: 239.255.255.250:1900\r\n"
                                           "MAN: \"ssdp:discover\"\r\n"
                                           "MX: 3\r\n"
                                           "ST: urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\n"
                                           "\r\n");
    // This line runs even when the checks above fail, since EXPECT does not end the test.
    UPNPControlPoint_Release(&controlPoint);
}

} // namespace

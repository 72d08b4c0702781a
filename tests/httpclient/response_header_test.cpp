// Reading the response header line by line, also when its lines arrive in pieces.
#include <gtest/gtest.h>
#include <stdio.h>

#include <ostream>
#include <string>
#include <vector>

#include "context_fixture.h"

namespace {

using httpclient_test::Feed;
using httpclient_test::Held;
using httpclient_test::StartReceivingHeader;

// One scenario: the receives are fed in order, then the client's fields are compared. statusIndex
// is the status's place in the listed table, starting at 1, with 0 for none. lengthSeen says a
// usable Content-Length was stored in contentRemaining.
struct HeaderCase {
    const char* name;
    std::vector<std::string> receives; // one entry per receive
    int32_t result;                    // of the last receive's parse
    int state;
    int statusIndex;
    int lengthSeen;
    uint32_t contentRemaining;
    int chunked;
    const char* held; // left in the receive buffer
};

void PrintTo(const HeaderCase& c, std::ostream* out) {
    *out << c.name;
}

class HttpClientResponseHeaderTest : public testing::TestWithParam<HeaderCase> {};

// held is what stays in recvBuffer: body bytes after the blank line, or the start of an unfinished
// line. chunkSizePending must be set exactly when the body is chunked and the header has ended.
TEST_P(HttpClientResponseHeaderTest, ParsesLinesAndEndsTheHeader) {
    const HeaderCase& t = GetParam();
    HTTPClient c;
    StartReceivingHeader(&c);
    int32_t result = HTTPCLIENT_OK;
    for (const std::string& bytes : t.receives)
        result = Feed(&c, bytes);
    EXPECT_EQ(result, t.result);
    EXPECT_EQ(c.state, t.state);
    EXPECT_EQ(c.statusIndex, t.statusIndex);
    EXPECT_EQ(c.lengthSeen, t.lengthSeen);
    EXPECT_EQ(c.contentRemaining, t.contentRemaining);
    EXPECT_EQ(c.chunked, t.chunked);
    EXPECT_EQ(c.chunkSizePending, t.chunked && t.state == HTTPCLIENT_STATE_RECV_DATA);
    EXPECT_EQ(Held(c), t.held);
}

// Short names for the two states the rows expect: still reading the header, or reading the body.
const int kHeader = HTTPCLIENT_STATE_RECV_HEADER;
// 401 and 407 end the parse at once with their status, staying in the header state. An unlisted
// status, or no status line at all, ends it at the blank line with HTTPCLIENT_STATUS_BASE. 404
// goes on into the body like 200. A status counts only when a blank follows its three digits.
// Content-Length is kept only as a whole 32-bit count, and a trailing space is allowed: 4294967295
// is kept, while 4294967296, "12abc" and "-1" are not.
const int kData = HTTPCLIENT_STATE_RECV_DATA;

// clang-format off
const HeaderCase kHeaderCases[] = {
    // Only the three digits at column 9 count, whatever the version says.
    {"Http10Is200", {"HTTP/1.0 200 OK\r\n\r\n"}, 0, kData, 3, 0, 0, 0, ""},
    {"LengthAndBodyBytesKept", {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\nhello"}, 0, kData, 3, 1, 12, 0,
     "hello"},
    {"LineSplitOverTwoReceives", {"HTTP/1.1 200 OK\r\nContent-Le", "ngth: 7\r\n\r\nab"}, 0, kData, 3, 1, 7, 0,
     "ab"},
    {"LineBreakSplitBetweenReceives", {"HTTP/1.1 200 OK\r", "\n\r", "\nx"}, 0, kData, 3, 0, 0, 0, "x"},
    {"NamesWithoutRegardToCase", {"HTTP/1.1 200 OK\r\ncontent-length: 3\r\nTRANSFER-ENCODING: Chunked\r\n\r\n"},
     0, kData, 3, 1, 3, 1, ""},
    {"ChunkedWithFirstSizeArrived", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1A\r\nxy"}, 0, kData, 3,
     0, 0, 1, "1A\r\nxy"},
    {"NotFoundIsReadOn", {"HTTP/1.1 404 Not Found\r\n\r\n"}, 0, kData, 21, 0, 0, 0, ""},
    {"UnauthorizedEndsAtOnce", {"HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\n\r\n"},
     HTTPCLIENT_STATUS_UNAUTHORIZED, kHeader, 18, 0, 0, 0, ""},
    {"ProxyAuthEndsAtOnce", {"HTTP/1.1 407 Proxy\r\n\r\n"}, HTTPCLIENT_STATUS_PROXY_AUTH, kHeader, 24, 0, 0, 0,
     ""},
    {"UnlistedStatusEnds", {"HTTP/1.1 299 Odd\r\n\r\n"}, HTTPCLIENT_STATUS_BASE, kHeader, 0, 0, 0, 0, ""},
    {"NoStatusLineEnds", {"Server: x\r\n\r\n"}, HTTPCLIENT_STATUS_BASE, kHeader, 0, 0, 0, 0, ""},
    {"StatusWithoutBlankAfterIsIgnored", {"HTTP/1.1 200OK\r\n\r\n"}, HTTPCLIENT_STATUS_BASE, kHeader, 0, 0, 0, 0,
     ""},
    {"ShortStatusLineIgnored", {"HTTP/1.1 20\r\n"}, 0, kHeader, 0, 0, 0, 0, ""},
    {"IncompleteLineStaysAtFront", {"HTTP/1.1 200 OK\r\nServer: sl"}, 0, kHeader, 3, 0, 0, 0, "Server: sl"},
    // A length that is not a plain 32-bit count is ignored; the body then ends with the connection.
    {"OverlongLengthIgnored", {"HTTP/1.1 200 OK\r\nContent-Length: 4294967296\r\n\r\n"}, 0, kData, 3, 0, 0, 0, ""},
    {"LengthWithJunkIgnored", {"HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\n"}, 0, kData, 3, 0, 0, 0, ""},
    {"NegativeLengthIgnored", {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n"}, 0, kData, 3, 0, 0, 0, ""},
    {"LargestLengthKept", {"HTTP/1.1 200 OK\r\nContent-Length: 4294967295 \r\n\r\n"}, 0, kData, 3, 1,
     4294967295u, 0, ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Lines, HttpClientResponseHeaderTest, testing::ValuesIn(kHeaderCases),
                         [](const testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

// Every listed status maps to its place in the table, and back.
TEST(HttpClientStatusTable, EveryListedStatusHasItsIndex) {
    // The 41 statuses in table order. Index i + 1 belongs to listed[i], so 200 is 3 and 404 is 21.
    const int listed[] = {100, 101, 200, 201, 202, 203, 204, 205, 206, 300, 301, 302, 303, 304,
                          305, 307, 400, 401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411,
                          412, 413, 414, 415, 416, 417, 500, 501, 502, 503, 504, 505, 510};
    for (int i = 0; i < 41; ++i) {
        char line[32];
        snprintf(line, sizeof line, "HTTP/1.1 %03d X", listed[i]);
        HTTPClient c;
        StartReceivingHeader(&c);
        // Hands one line, without its CR LF, straight to the per-line parser, bypassing the
        // receive buffer.
        HTTPClient_ParseHeaderPerLine(&c, line, (uint32_t)strlen(line));
        EXPECT_EQ(c.statusIndex, i + 1) << line;
        EXPECT_EQ(HTTPClient_StatusOfIndex(i + 1), listed[i]);
    }
    // 306 falls between listed codes and "20x" is not all digits; none of these gets an index.
    for (const char* unlisted : {"306", "199", "999", "418", "20x"})
        EXPECT_EQ(HTTPClient_StatusIndex(unlisted), 0) << unlisted;
}

// The trace of an unlisted status prints the three characters, and nothing from the server is a format.
TEST(HttpClientStatusTrace, UnlistedStatusIsTracedAsData) {
    HTTPClient c;
    StartReceivingHeader(&c);
    testing::internal::CaptureStdout();
    // Only the three characters after "HTTP/1.1 " appear in the trace; the rest of the line, with
    // its "%s", is not printed.
    Feed(&c, "HTTP/1.1 3:? %s\r\n");
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "HTTPClient_ParseHeaderPerLine(): not process return code=3:?\r\n");
    EXPECT_EQ(c.statusIndex, 0);
}

} // namespace

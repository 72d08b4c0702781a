// Whole requests against a hand-made server that misbehaves on purpose, over the loopback of the test's
// own network namespace: each way of ending a body, statuses, answers cut short, silence, and the one
// time budget.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "httpclient/http_client.h"
#include "lab/labkit/lab_env.h"
#include "tests/support/scripted_http_server.h"

namespace {

using test_support::Answer;
using test_support::ConnectionScript;
using test_support::ScriptedHttpServer;

constexpr uint32_t kUnchanged = 0xFFFFFFFFu;

ConnectionScript Pieces(std::vector<std::string> pieces, int pauseMs) {
    ConnectionScript script;
    test_support::Exchange exchange;
    exchange.pieces = std::move(pieces);
    exchange.pauseMs = pauseMs;
    script.exchanges.push_back(exchange);
    return script;
}

ConnectionScript NeverAnswer() {
    ConnectionScript script;
    script.neverAnswer = true;
    return script;
}

struct Outcome {
    int32_t result;
    std::string body;      // the response buffer as text
    uint32_t responseSize; // the settings' field afterwards
};

// One GET of "/desc.xml" from 127.0.0.1:port with a fresh client.
Outcome Get(uint16_t port, uint32_t bufferSize, uint32_t timeoutMs, const char* host = "") {
    HTTPClient* client = nullptr;
    EXPECT_EQ(HTTPClient_Create(&client, HTTPCLIENT_INTERFACE_VERSION), HTTPCLIENT_OK);
    std::vector<char> buffer(bufferSize, 'x');
    HTTPClientInfo settings;
    memset(&settings, 0, sizeof settings);
    if (host[0] != '\0')
        snprintf(settings.serverHost, sizeof settings.serverHost, "%s", host);
    else
        settings.serverAddress = htonl(INADDR_LOOPBACK);
    settings.serverPort = port;
    snprintf(settings.uri, sizeof settings.uri, "%s", "/desc.xml");
    settings.timeout = timeoutMs * 1000;
    settings.responseBuffer = buffer.data();
    settings.responseSize = bufferSize;
    Outcome outcome;
    outcome.result = HTTPClient_Get(client, &settings);
    outcome.body = std::string(buffer.data(), strnlen(buffer.data(), bufferSize));
    outcome.responseSize = settings.responseSize == bufferSize ? kUnchanged : settings.responseSize;
    EXPECT_EQ(HTTPClient_Release(&client), HTTPCLIENT_OK) << "a request must leave its client idle";
    return outcome;
}

struct ExchangeCase {
    const char* name;
    ConnectionScript script;
    uint32_t bufferSize;
    uint32_t timeoutMs;
    Outcome expected;
};

void PrintTo(const ExchangeCase& c, std::ostream* out) {
    *out << c.name;
}

class HttpClientExchangeTest : public testing::TestWithParam<ExchangeCase> {};

TEST_P(HttpClientExchangeTest, EndsAsExpected) {
    const ExchangeCase& t = GetParam();
    ScriptedHttpServer server({t.script});
    const Outcome outcome = Get(server.port(), t.bufferSize, t.timeoutMs);
    EXPECT_EQ(outcome.result, t.expected.result) << HTTPClientResult_Text(outcome.result);
    EXPECT_EQ(outcome.body, t.expected.body);
    EXPECT_EQ(outcome.responseSize, t.expected.responseSize);
}

const std::string kOk = "HTTP/1.1 200 OK\r\n";
const std::string kChunked = kOk + "Transfer-Encoding: chunked\r\n\r\n";
const std::string kLetters = "abcdefghijklmnopqrstuvwxyz";

// clang-format off
const ExchangeCase kExchangeCases[] = {
    {"ContentLength", Answer(kOk + "Content-Length: 5\r\n\r\nhello"), 64, 2000, {0, "hello", 5}},
    {"Http10ClosedBody", Answer("HTTP/1.0 200 OK\r\nServer: s\r\n\r\n<root/>"), 64, 2000, {0, "<root/>", 7}},
    {"ChunkedUpperCaseSizes", Answer(kChunked + "1A\r\n" + kLetters + "\r\nB\r\nhello world\r\n0\r\n\r\n"), 64,
     2000, {0, kLetters + "hello world", 37}},
    // Sizes and data torn apart between receives, lower-case sizes.
    {"ChunkedLowerCaseInPieces",
     Pieces({kChunked + "1", "a\r\n" + kLetters + "\r", "\nf\r\n0123456789abcde\r\n0\r", "\n\r\n"}, 50), 64,
     2000, {0, kLetters + "0123456789abcde", 41}},
    {"EmptyChunkedBody", Answer(kChunked + "0\r\n\r\n"), 64, 2000, {0, "", 0}},
    {"HeaderLineSplitOverTwoReceives", Pieces({kOk + "Content-Le", "ngth: 4\r\n\r\nbody"}, 100), 64, 2000,
     {0, "body", 4}},
    {"NotFoundReadToItsEnd", Answer("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found"), 64, 2000,
     {HTTPCLIENT_STATUS_NOT_FOUND, "not found", 9}},
    {"UnauthorizedEndsAtOnce", Answer("HTTP/1.1 401 Unauthorized\r\nContent-Length: 6\r\n\r\ndenied"), 64, 2000,
     {HTTPCLIENT_STATUS_UNAUTHORIZED, "", kUnchanged}},
    {"UnlistedStatus", Answer("HTTP/1.1 299 Odd\r\n\r\nx"), 64, 2000, {HTTPCLIENT_STATUS_BASE, "", kUnchanged}},
    // The body must be at least one byte shorter than the buffer.
    {"BodyAsLongAsTheBuffer", Answer(kOk + "Content-Length: 16\r\n\r\n0123456789abcdef"), 16, 2000,
     {HTTPCLIENT_E_RESPBUFFULL, "0123456789abcde", kUnchanged}},
    {"ClosedBodyAsLongAsTheBuffer", Answer(kOk + "\r\n0123456789abcdef"), 16, 2000,
     {HTTPCLIENT_E_RESPBUFFULL, "0123456789abcde", kUnchanged}},
    {"BodyOneByteShorter", Answer(kOk + "Content-Length: 15\r\n\r\n0123456789abcde"), 16, 2000,
     {0, "0123456789abcde", 15}},
    {"ClosedBodyOneByteShorter", Answer(kOk + "\r\n0123456789abcde"), 16, 2000, {0, "0123456789abcde", 15}},
    // One receive after the header sees the server's close.
    {"ContentLengthZero", Answer(kOk + "Content-Length: 0\r\n\r\n"), 64, 2000, {0, "", 0}},
    // Cut short: these are failures, never a shortened success.
    {"NothingAtAll", Pieces({""}, 0), 64, 2000, {HTTPCLIENT_E_RECVERROR, "", kUnchanged}},
    {"HeaderCutShort", Answer(kOk + "Content-Length: 3\r\n"), 64, 2000, {HTTPCLIENT_E_RECVERROR, "", kUnchanged}},
    {"LengthCutShort", Answer(kOk + "Content-Length: 10\r\n\r\nabc"), 64, 2000,
     {HTTPCLIENT_E_RECVERROR, "abc", kUnchanged}},
    {"ChunkCutShort", Answer(kChunked + "a\r\nabc"), 64, 2000, {HTTPCLIENT_E_RECVERROR, "abc", kUnchanged}},
    {"LastChunkMissing", Answer(kChunked + "3\r\nabc\r\n"), 64, 2000, {HTTPCLIENT_E_CHUNKLEN, "abc", kUnchanged}},
    {"ChunkSizeBeyondSevenDigits", Answer(kChunked + "100000000\r\nabc"), 64, 2000,
     {HTTPCLIENT_E_CHUNKLEN, "", kUnchanged}},
    {"ChunkSizeLineNeverEnds", Answer(kChunked + std::string(3000, '1')), 64, 2000,
     {HTTPCLIENT_E_CHUNKLEN, "", kUnchanged}},
    // A header line longer than the receive buffer leaves no room to complete it.
    {"HeaderLineLongerThanTheBuffer", Answer(kOk + "X-Long: " + std::string(3000, 'x') + "\r\n\r\n"), 64, 2000,
     {HTTPCLIENT_E_RECVBUF, "", kUnchanged}},
    {"NeverAnswers", NeverAnswer(), 64, 1000, {HTTPCLIENT_E_RECVTIMEOUT, "", kUnchanged}},
    // Three waits of 700 ms each fit the budget of 1 s alone, but not together.
    {"BudgetCoversEveryWait", Pieces({kOk, "Content-Length: 2\r\n\r\n", "ok"}, 700), 64, 1000,
     {HTTPCLIENT_E_RECVTIMEOUT, "", kUnchanged}},
    {"WaitsWithinTheBudget", Pieces({kOk, "Content-Length: 2\r\n\r\n", "ok"}, 150), 64, 1000, {0, "ok", 2}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Server, HttpClientExchangeTest, testing::ValuesIn(kExchangeCases),
                         [](const testing::TestParamInfo<ExchangeCase>& info) { return info.param.name; });

// The bytes on the wire, and a client that runs one request after another.
TEST(HttpClientRequests, SendsTheExactRequestAndRunsTheNextOne) {
    ScriptedHttpServer server({Answer("HTTP/1.1 404 Not Found\r\n\r\n"), Answer(kOk + "\r\nsecond")});
    HTTPClient* client = nullptr;
    ASSERT_EQ(HTTPClient_Create(&client, HTTPCLIENT_INTERFACE_VERSION), HTTPCLIENT_OK);
    char buffer[32];
    HTTPClientInfo settings;
    memset(&settings, 0, sizeof settings);
    settings.serverAddress = htonl(INADDR_LOOPBACK);
    settings.serverPort = server.port();
    snprintf(settings.uri, sizeof settings.uri, "%s", "/rootDesc.xml");
    snprintf(settings.userAgent, sizeof settings.userAgent, "%s", "tester/1");
    settings.timeout = 2000000;
    settings.responseBuffer = buffer;
    settings.responseSize = sizeof buffer;
    EXPECT_EQ(HTTPClient_Get(client, &settings), HTTPCLIENT_STATUS_NOT_FOUND);
    EXPECT_EQ(settings.responseSize, 0u);
    settings.responseSize = sizeof buffer;
    EXPECT_EQ(HTTPClient_Get(client, &settings), HTTPCLIENT_OK);
    EXPECT_STREQ(buffer, "second");
    EXPECT_EQ(HTTPClient_Release(&client), HTTPCLIENT_OK);

    ASSERT_TRUE(server.WaitServed(2, 2000));
    const std::string expected =
        "GET /rootDesc.xml HTTP/1.1\r\nAccept: */*\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
        "\r\nUser-Agent: tester/1\r\nPragma: no-cache\r\nCache-Control: no-cache\r\n"
        "Connection: close\r\n\r\n";
    for (const test_support::ConnectionRecord& record : server.Connections()) {
        ASSERT_EQ(record.requests.size(), 1u);
        EXPECT_EQ(record.requests[0], expected);
    }
}

TEST(HttpClientRequests, ResolvesAHostNameFromTheHostsFile) {
    ScriptedHttpServer server({Answer(kOk + "Content-Length: 2\r\n\r\nok")});
    const Outcome outcome = Get(server.port(), 64, 2000, "localhost");
    EXPECT_EQ(outcome.result, HTTPCLIENT_OK);
    EXPECT_EQ(outcome.body, "ok");
}

// Nobody listens: the refusal surfaces when the header is sent.
TEST(HttpClientRequests, RefusedConnectionIsASendError) {
    uint16_t port = 0;
    {
        ScriptedHttpServer gone({});
        port = gone.port();
    }
    EXPECT_EQ(Get(port, 64, 2000).result, HTTPCLIENT_E_SENDERROR);
}

// A peer that never answers: the SYN leaves through one end of a veth pair and the other end, which holds no
// such address, drops it. The connect never completes and the budget ends it.
TEST(HttpClientRequests, ConnectThatNeverCompletesTimesOut) {
    ASSERT_EQ(lab::RunCommand({"ip", "link", "add", "hc0", "type", "veth", "peer", "name", "hc1"}), 0);
    ASSERT_EQ(lab::RunCommand({"ip", "link", "set", "hc1", "up"}), 0);
    ASSERT_EQ(lab::RunCommand({"ip", "addr", "add", "10.199.0.1/24", "dev", "hc0"}), 0);
    ASSERT_EQ(lab::RunCommand({"ip", "link", "set", "hc0", "up"}), 0);
    ASSERT_EQ(lab::RunCommand({"ip", "neigh", "add", "10.199.0.2", "lladdr", "02:00:00:00:00:02", "dev",
                               "hc0", "nud", "permanent"}),
              0);
    const Outcome outcome = Get(80, 64, 1000, "10.199.0.2");
    EXPECT_EQ(outcome.result, HTTPCLIENT_E_CONNECTTIMEOUT);
    EXPECT_EQ(outcome.responseSize, kUnchanged);
}

} // namespace

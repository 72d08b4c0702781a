// The client against a hand-made server that misbehaves on purpose, over loopback in the program's own
// network namespace: authentication exchanges, header ends and limits, status codes, closes, the three reply
// sinks, proxies and tunnels, and the end of the service with requests in flight.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devctl/http/http_reply_store.h"
#include "devctl/porting/async_service.h"
#include "devctl/porting/os_memory.h"
#include "http_test_client.h"
#include "tests/support/scripted_http_server.h"

namespace devhttp_test {
namespace {

using test_support::Answer;
using test_support::ConnectionScript;
using test_support::Exchange;
using test_support::ScriptedHttpServer;

// Both Completion::Wait and ScriptedHttpServer::WaitServed use this bound, so a request that never
// ends fails its test instead of hanging it.
constexpr int kWaitMs = 8000; // longer than any receive time-out a test sets

// The qop="auth" makes the client's retry carry nc and cnonce, so ExpectedDigestResponse takes its
// qop branch for these requests.
const char kDigestChallenge[] = "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"cam\", "
                                "nonce=\"4f1a9c\", qop=\"auth\"\r\nContent-Length: 0\r\n\r\n";
// No Content-Length and no body; the reply ends at the blank line.
const char kBasicChallenge[] = "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"cam\"\r\n\r\n";

// The reply has no Content-Length, which the client does not use to end a body anyway (see
// ContentLengthDoesNotEndBody).
std::string Ok(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body;
}

// Each test gets a fresh AsyncService from SetUp, and TearDown releases it; the fixture pointer
// doubles as the owner tag of the requests it starts.
class DeviceHttpServerTest : public ::testing::Test {
  protected:
    // An ASSERT here stops the test before any request is made on a service that failed to start.
    void SetUp() override { ASSERT_EQ(AsyncService_Initial(&service_, 1), 0); }
    void TearDown() override { AsyncService_Release(&service_); }

    // Runs one request into a growing store; the result, and the body in *body.
    int32_t FetchIntoStore(const DeviceHttpRequest& request, std::string* body = nullptr) {
        // The fixture itself is passed as owner, and the wait is bounded by kWaitMs.
        return devhttp_test::FetchIntoStore(service_, this, request, kWaitMs, body);
    }

    // Stays null until SetUp fills it in.
    AsyncService* service_ = nullptr;
};

// The first request goes without credentials, the 401 brings a Digest retry with nc 00000001 on a new
// connection, and a later request under the same directory sends its credentials at once with nc 00000002.
TEST_F(DeviceHttpServerTest, DigestDeviceAnswersFirstRetryThenCachedRequest) {
    // Each Answer scripts one connection, used in order: the 401, the reply to the Digest retry,
    // then the reply to the cached second request.
    ScriptedHttpServer server({Answer(kDigestChallenge), Answer(Ok("one")), Answer(Ok("two"))});
    std::string body;
    EXPECT_EQ(FetchIntoStore(
                  LoopbackRequest(server.port(), "/cgi-bin/admin/getparam.cgi", false, "root", "pw"), &body),
              0);
    EXPECT_EQ(body, "one");
    // A POST under the same /cgi-bin/admin/ directory, so the credentials cached from the first
    // request apply without another challenge.
    EXPECT_EQ(FetchIntoStore(LoopbackRequest(server.port(), "/cgi-bin/admin/setparam.cgi?system_hostname=a",
                                             true, "root", "pw"),
                             &body),
              0);
    EXPECT_EQ(body, "two");

    // Waits for all three connections to be served before the captured requests are inspected.
    ASSERT_TRUE(server.WaitServed(3, kWaitMs));
    const auto connections = server.Connections();
    ASSERT_EQ(connections.size(), 3u) << "the cached request needed no second 401";
    const std::string& first = connections[0].requests.at(0);
    const std::string& retry = connections[1].requests.at(0);
    const std::string& cached = connections[2].requests.at(0);
    // The first request carries no Authorization line, because nothing is cached yet.
    EXPECT_EQ(first,
              "GET /cgi-bin/admin/getparam.cgi HTTP/1.0\r\nUser-Agent: QMTX (ver=40)\r\nAccept: */*\r\n"
              "Host: 127.0.0.1\r\n\r\n");
    // nc counts uses of one nonce: 1 for the retry, then 2 for the cached request that reuses it.
    EXPECT_EQ(AuthorizationField(retry, "nc"), "00000001");
    EXPECT_EQ(AuthorizationField(retry, "uri"), "/cgi-bin/admin/getparam.cgi");
    EXPECT_EQ(AuthorizationField(retry, "nonce"), "4f1a9c");
    EXPECT_EQ(AuthorizationField(retry, "response"), ExpectedDigestResponse(retry, "GET", "pw"));
    EXPECT_EQ(AuthorizationField(cached, "nc"), "00000002");
    // The cached request keeps the cnonce of the retry rather than making a new one.
    EXPECT_EQ(AuthorizationField(cached, "cnonce"), AuthorizationField(retry, "cnonce"));
    EXPECT_EQ(AuthorizationField(cached, "response"), ExpectedDigestResponse(cached, "POST", "pw"));
    EXPECT_EQ(cached.substr(0, cached.find("\r\n")), "POST /cgi-bin/admin/setparam.cgi HTTP/1.0");
    // For a POST the query moves into the body: 4 bytes of blank line plus the 17 of
    // system_hostname=a give the 21 checked here, and the request line above has no query.
    EXPECT_EQ(cached.substr(cached.size() - 21), "\r\n\r\nsystem_hostname=a");
}

// A cached nonce the device has since let expire (stale=true) gets one fresh retry, starting again at nc 1.
TEST_F(DeviceHttpServerTest, StaleCachedNonceIsRetriedOnce) {
    const std::string stale = "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"cam\", "
                              "nonce=\"77aa\", qop=\"auth\", stale=true\r\n\r\n";
    // Four connections in order: the challenge, the reply "a", the stale 401 to the cached attempt
    // of the second request, then "b" for its retry.
    ScriptedHttpServer server({Answer(kDigestChallenge), Answer(Ok("a")), Answer(stale), Answer(Ok("b"))});
    EXPECT_EQ(FetchIntoStore(LoopbackRequest(server.port(), "/cgi-bin/x.cgi", false, "root", "pw")), 0);
    // Same /cgi-bin/ directory as x.cgi, so the second request first goes with the cached nonce
    // 4f1a9c.
    EXPECT_EQ(FetchIntoStore(LoopbackRequest(server.port(), "/cgi-bin/y.cgi?z=1", false, "root", "pw")), 0);
    ASSERT_TRUE(server.WaitServed(4, kWaitMs));
    // The fourth connection, at index 3, is the retry made after the stale refusal.
    const std::string retry = server.Connections().at(3).requests.at(0);
    EXPECT_EQ(AuthorizationField(retry, "nonce"), "77aa");
    EXPECT_EQ(AuthorizationField(retry, "nc"), "00000001");
    EXPECT_EQ(AuthorizationField(retry, "uri"), "/cgi-bin/y.cgi?z=1")
        << "a GET's uri is its whole request target";
    EXPECT_EQ(AuthorizationField(retry, "response"), ExpectedDigestResponse(retry, "GET", "pw"));
}

// A device that rebooted refuses the nonce cached before, without calling it stale. The cached attempt is
// dropped and retried once with the fresh challenge; a refusal of that retry ends the request (no loop).
struct RebootedNonceCase {
    // Becomes the suffix of the test's name through the generator passed to
    // INSTANTIATE_TEST_SUITE_P.
    const char* name;
    std::string afterRetry; // the device's answer to the retry with the fresh nonce
    // The expected result of the second fetch.
    int32_t result;
};

class RebootedNonceTest : public DeviceHttpServerTest,
                          public ::testing::WithParamInterface<RebootedNonceCase> {};

TEST_P(RebootedNonceTest, CachedDigestRefusedWithoutStaleIsRetriedOnce) {
    const RebootedNonceCase& c = GetParam();
    const std::string rebooted = "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"cam\", "
                                 "nonce=\"b00t\", qop=\"auth\"\r\n\r\n";
    // The fifth answer must never be used; an extra retry after a refused retry would consume it
    // and make the connection count five.
    ScriptedHttpServer server({Answer(kDigestChallenge), Answer(Ok("a")), Answer(rebooted),
                               Answer(c.afterRetry), Answer(Ok("one too many"))});
    // ASSERT, because the rest of the test needs the credentials this request caches.
    ASSERT_EQ(FetchIntoStore(LoopbackRequest(server.port(), "/cgi-bin/x.cgi", false, "root", "pw")), 0);
    EXPECT_EQ(FetchIntoStore(LoopbackRequest(server.port(), "/cgi-bin/y.cgi", false, "root", "pw")),
              c.result);

    ASSERT_TRUE(server.WaitServed(4, kWaitMs));
    const auto connections = server.Connections();
    ASSERT_EQ(connections.size(), 4u) << "exactly one retry after the cached attempt";
    const std::string& cached = connections[2].requests.at(0);
    const std::string& retry = connections[3].requests.at(0);
    // The cached attempt still uses the first challenge's nonce, while the retry switches to the
    // rebooted device's one and restarts nc.
    EXPECT_EQ(AuthorizationField(cached, "nonce"), "4f1a9c");
    EXPECT_EQ(AuthorizationField(retry, "nonce"), "b00t");
    EXPECT_EQ(AuthorizationField(retry, "nc"), "00000001");
    EXPECT_EQ(AuthorizationField(retry, "response"), ExpectedDigestResponse(retry, "GET", "pw"));
}

// The two cases: the fresh nonce is accepted (result 0), or it is refused in turn
// (DEVICE_HTTP_E_REFUSED) with no third attempt.
INSTANTIATE_TEST_SUITE_P(
    RebootedDevice, RebootedNonceTest,
    ::testing::Values(RebootedNonceCase{"FreshNonceAccepted", Ok("b"), 0},
                      RebootedNonceCase{
                          "FreshNonceRefusedToo",
                          "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"cam\", "
                          "nonce=\"c0de\", qop=\"auth\"\r\n\r\n",
                          DEVICE_HTTP_E_REFUSED}),
    [](const ::testing::TestParamInfo<RebootedNonceCase>& info) { return info.param.name; });

// Basic credentials refused: the second 401 of the same kind ends the request, after exactly two requests.
TEST_F(DeviceHttpServerTest, BasicRefusedTwiceEndsAfterTwoRequests) {
    // The third answer is there only to be left unused; the connection count check below proves
    // it.
    ScriptedHttpServer server({Answer(kBasicChallenge), Answer(kBasicChallenge, true), Answer(Ok("never"))});
    EXPECT_EQ(
        FetchIntoStore(LoopbackRequest(server.port(), "/cgi-bin/admin/getparam.cgi", false, "root", "bad")),
        DEVICE_HTTP_E_REFUSED);
    ASSERT_TRUE(server.WaitServed(2, kWaitMs));
    const auto connections = server.Connections();
    ASSERT_EQ(connections.size(), 2u);
    // The first request goes without credentials; only the 401 makes the client send them.
    EXPECT_EQ(connections[0].requests.at(0).find("Authorization"), std::string::npos);
    // The retry carries the Basic header for user root and password bad.
    EXPECT_NE(connections[1].requests.at(0).find("\r\nAuthorization: Basic cm9vdDpiYWQ=\r\n"),
              std::string::npos);
    EXPECT_TRUE(connections[1].clientClosed) << "a refused request leaves no connection open";
}

// One scripted single-connection reply and the result, and on success the body, that
// FetchIntoStore must report for it.
struct ReplyCase {
    const char* name;
    // Served on the only connection of the test's server.
    ConnectionScript script;
    int32_t result;
    // Compared only when result is 0.
    std::string body;
    // A nonzero value replaces LoopbackRequest's receiveTimeoutMs.
    uint32_t timeoutMs; // 0: the usual
};

// A connection closed without sending a single byte.
ConnectionScript ClosedAtOnce() {
    ConnectionScript s;
    s.closeAtOnce = true;
    return s;
}

// A connection that never sends anything, so only a time-out can end the request.
ConnectionScript Silent() {
    ConnectionScript s;
    s.neverAnswer = true;
    return s;
}

// Letters cycle through 'a'..'w' (23 letters; i = 23 gives 'a' again), so a lost, doubled or
// misplaced piece changes the text being compared.
std::string Pattern(size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += static_cast<char>('a' + i % 23);
    return text;
}

// The header goes as one piece and the body as pieceSize slices, the last one shorter when
// pieceSize does not divide the length (100 bytes by 7 gives 14 pieces of 7 and one of 2); pauseMs
// is set on the single exchange.
ConnectionScript InPieces(const std::string& header, const std::string& body, size_t pieceSize,
                          int pauseMs = 1) {
    ConnectionScript script;
    Exchange exchange;
    exchange.pieces.push_back(header);
    for (size_t at = 0; at < body.size(); at += pieceSize)
        exchange.pieces.push_back(body.substr(at, pieceSize));
    exchange.pauseMs = pauseMs;
    script.exchanges.push_back(exchange);
    return script;
}

std::vector<ReplyCase> ReplyCases() {
    // A 20000-byte header field, used to push a header past the client's limit.
    const std::string big(20000, 'h');
    // LfLf accepts bare LF line ends. ContentLengthDoesNotEndBody expects all ten bytes despite
    // Content-Length 3. A close with no byte gives CLOSED_EARLY, but a close inside the header
    // gives BAD_HEADER. 404, 403, 503, 405 and 500 each have their own code, while a 302 falls to
    // the general DEVICE_HTTP_E_STATUS. In the trickling cases 87 header bytes, or 80 body bytes,
    // at 50 ms each would take about 4 s, far past the 600 ms budget.
    return {
        {"LfLfEndsHeader", Answer("HTTP/1.0 200 OK\nContent-Type: text/plain\n\nbody\n"), 0, "body\n", 0},
        {"ContentLengthDoesNotEndBody", Answer("HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\n0123456789"), 0,
         "0123456789", 0},
        {"EmptyBody", Answer("HTTP/1.0 200 OK\r\n\r\n"), 0, "", 0},
        {"ClosedAtOnce", ClosedAtOnce(), DEVICE_HTTP_E_CLOSED_EARLY, "", 0},
        {"ClosedInsideHeader", Answer("HTTP/1.0 200 OK\r\nX: y"), DEVICE_HTTP_E_BAD_HEADER, "", 0},
        {"HeaderOf20000Bytes", Answer("HTTP/1.0 200 OK\r\nX: " + big + "\r\n\r\n", true),
         DEVICE_HTTP_E_BAD_HEADER, "", 0},
        {"NoStatusLine", Answer("HELLO\r\n\r\n", true), DEVICE_HTTP_E_BAD_HEADER, "", 0},
        {"NotFound", Answer("HTTP/1.0 404 Not Found\r\n\r\n", true), DEVICE_HTTP_E_NOT_FOUND, "", 0},
        {"Forbidden", Answer("HTTP/1.0 403 Forbidden\r\n\r\n", true), DEVICE_HTTP_E_FORBIDDEN, "", 0},
        {"Unavailable", Answer("HTTP/1.0 503 Busy\r\n\r\n", true), DEVICE_HTTP_E_UNAVAILABLE, "", 0},
        {"MethodNotAllowed", Answer("HTTP/1.0 405 No\r\n\r\n", true), DEVICE_HTTP_E_METHOD, "", 0},
        {"ServerError", Answer("HTTP/1.0 500 Oops\r\n\r\n", true), DEVICE_HTTP_E_SERVER_ERROR, "", 0},
        {"OtherStatus", Answer("HTTP/1.1 302 Found\r\n\r\n", true), DEVICE_HTTP_E_STATUS, "", 0},
        {"SilentDeviceTimesOut", Silent(), OS_E_TIMEOUT, "", 300},
        // A byte every 50 ms never lets one read time out; the request's one budget still ends it.
        {"TricklingHeaderEndsAtTheDeadline",
         InPieces("HTTP/1.0 200 OK\r\n", "X: " + Pattern(80) + "\r\n\r\n", 1, 50), OS_E_TIMEOUT, "", 600},
        {"TricklingBodyEndsAtTheDeadline", InPieces("HTTP/1.0 200 OK\r\n\r\n", Pattern(80), 1, 50),
         OS_E_TIMEOUT, "", 600},
    };
}

// The same fixture, run once for each ReplyCase.
class ReplyTest : public DeviceHttpServerTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyTest, EndsAsExpected) {
    const ReplyCase& c = GetParam();
    ScriptedHttpServer server({c.script});
    DeviceHttpRequest request = LoopbackRequest(server.port(), "/cgi-bin/admin/getparam.cgi", false);
    // Zero keeps the receive time-out from LoopbackRequest.
    if (c.timeoutMs != 0)
        request.receiveTimeoutMs = c.timeoutMs;
    std::string body;
    EXPECT_EQ(FetchIntoStore(request, &body), c.result);
    if (c.result == 0) {
        EXPECT_EQ(body, c.body);
    }
    // Waits until the connection has been served, so clientClosed below is final.
    ASSERT_TRUE(server.WaitServed(1, kWaitMs));
    // Every exchange that waits for the client's close must see the client close the connection
    // after the failure.
    for (const Exchange& exchange : c.script.exchanges) {
        if (exchange.waitForClientClose) {
            EXPECT_TRUE(server.Connections().at(0).clientClosed)
                << "a failed request leaves no connection open";
        }
    }
}

// Test names come from each case's name field.
INSTANTIATE_TEST_SUITE_P(Replies, ReplyTest, ::testing::ValuesIn(ReplyCases()),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

// A body arriving in many small pieces fills the growing store, which doubles from 20480 bytes.
TEST_F(DeviceHttpServerTest, BodyInManyPiecesFillsTheGrowingStore) {
    // 50000 bytes in pieces of 777 means 64 full pieces and one of 272.
    const std::string body = Pattern(50000);
    ScriptedHttpServer server({InPieces("HTTP/1.0 200 OK\r\n\r\n", body, 777)});
    DeviceHttpRequest request = LoopbackRequest(server.port(), "/cgi-bin/admin/getparam.cgi", false);
    // A zeroed store has no block yet, so the client allocates and grows it.
    DeviceHttpStore store = {};
    Completion done;
    ASSERT_EQ(DeviceHttp_StartIntoStore(service_, this, &request, &store, Completion::Callback, &done), 0);
    ASSERT_TRUE(done.Wait(kWaitMs));
    EXPECT_EQ(done.result(), 0);
    // The callback's byte count is the body length.
    EXPECT_EQ(done.bytes(), body.size());
    // Starting at 20480, the store doubles to 40960 and, since 50000 still does not fit, to 81920.
    EXPECT_EQ(store.capacity, 81920u);
    EXPECT_EQ(std::string(store.text, store.length), body);
    // The block in the store belongs to the test once the request has ended, so the test frees it.
    void* block = store.text;
    OSMemory_Free(&block);
}

// A reply over the store's limit ends with a code of its own instead of taking ever more memory.
TEST_F(DeviceHttpServerTest, ReplyOverTheStoreLimitIsRefused) {
    // One byte more than HTTP_STORE_MAX_BODY.
    ScriptedHttpServer server({Answer(Ok(std::string(HTTP_STORE_MAX_BODY + 1, 'z')))});
    EXPECT_EQ(FetchIntoStore(LoopbackRequest(server.port(), "/cgi-bin/admin/getparam.cgi", false)),
              DEVICE_HTTP_E_REPLY_TOO_LARGE);
}

// A caller buffer that fills reports more data; the handle then continues the same reply to its end.
TEST_F(DeviceHttpServerTest, CallerBufferReportsMoreDataAndContinues) {
    const std::string body = Pattern(100);
    // 100 body bytes arrive in 7-byte pieces, so buffer ends fall in the middle of pieces.
    ScriptedHttpServer server({InPieces("HTTP/1.0 200 OK\r\n\r\n", body, 7)});
    DeviceHttpRequest request = LoopbackRequest(server.port(), "/cgi-bin/admin/status.cgi", false);
    // 32 bytes of data plus the NUL the client writes after them. 100 bytes come as 32, 32 and 32
    // with DEVICE_HTTP_MORE_DATA, then 4 with result 0.
    char buffer[33];
    Completion done;
    DeviceHttpHandle* handle = nullptr;
    ASSERT_EQ(DeviceHttp_StartIntoBuffer(service_, this, &request, buffer, sizeof buffer,
                                         Completion::Callback, &done, &handle),
              0);
    std::string received;
    // Ten rounds is more than the four needed, and the bound stops a client that never finishes.
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(done.Wait(kWaitMs));
        received += std::string(buffer, done.bytes());
        // Each fill is NUL-terminated just after its data.
        EXPECT_EQ(buffer[done.bytes()], '\0');
        if (done.result() != DEVICE_HTTP_MORE_DATA)
            break;
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(done.bytes(), 32u);
        // Only the call count is cleared, so the next Wait blocks until ContinueRead's callback
        // arrives.
        done.Reset();
        // The same buffer is handed over again; its previous contents were already copied into
        // received.
        ASSERT_EQ(DeviceHttp_ContinueRead(handle, buffer, sizeof buffer, Completion::Callback, &done), 0);
    }
    EXPECT_EQ(done.result(), 0);
    EXPECT_EQ(received, body);
    // Release succeeds and sets the caller's pointer to null.
    EXPECT_EQ(DeviceHttp_Release(&handle), 0);
    EXPECT_EQ(handle, nullptr);
}

// Without a place for the handle, a full buffer ends the request; nothing is left open.
TEST_F(DeviceHttpServerTest, FullBufferWithoutHandleEndsTheRequest) {
    // 64 body bytes against a 9-byte buffer: 8 characters fit before the NUL.
    ConnectionScript script = Answer("HTTP/1.0 200 OK\r\n\r\n" + Pattern(64), true);
    ScriptedHttpServer server({script});
    DeviceHttpRequest request = LoopbackRequest(server.port(), "/cgi-bin/admin/status.cgi", false);
    char buffer[9];
    Completion done;
    // A null handle pointer leaves no way to continue, so the client ends the request when the
    // buffer fills.
    ASSERT_EQ(DeviceHttp_StartIntoBuffer(service_, this, &request, buffer, sizeof buffer,
                                         Completion::Callback, &done, nullptr),
              0);
    ASSERT_TRUE(done.Wait(kWaitMs));
    EXPECT_EQ(done.result(), DEVICE_HTTP_MORE_DATA);
    // Pattern(8) is the first 8 letters of the body.
    EXPECT_EQ(std::string(buffer), Pattern(8));
    ASSERT_TRUE(server.WaitServed(1, kWaitMs));
    EXPECT_TRUE(server.Connections().at(0).clientClosed);
}

// Passed to AsyncService_Call with the handle and output string packed in the pair. It makes one
// TryRecv of up to 64 bytes on the handle's connection and appends what it got. The value argument
// is unused.
int32_t ReadOnServiceThread(AsyncService* service, void* data, uint32_t value) {
    auto* args = static_cast<std::pair<DeviceHttpHandle*, std::string*>*>(data);
    char piece[64];
    // Starts at 0, so nothing is appended unless the read reports bytes.
    uint32_t got = 0;
    const int32_t result = AsyncConnection_TryRecv(DeviceHttp_Connection(args->first),
                                                   reinterpret_cast<uint8_t*>(piece), sizeof piece, &got);
    args->second->append(piece, got);
    return result;
}

// Header only: the callback gets the header, and the body is still there to be read on the connection.
TEST_F(DeviceHttpServerTest, HeaderOnlyLeavesTheBodyToTheCaller) {
    // 17 + 19 + 2 = 38 bytes of header, which is the byte count the callback must report.
    const std::string header = "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\n";
    ScriptedHttpServer server({Answer(header + "BODY")});
    DeviceHttpRequest request = LoopbackRequest(server.port(), "/cgi-bin/admin/upgrade.cgi", false);
    char received[256];
    Completion done;
    DeviceHttpHandle* handle = nullptr;
    ASSERT_EQ(DeviceHttp_StartHeaderOnly(service_, this, &request, received, sizeof received,
                                         Completion::Callback, &done, &handle),
              0);
    ASSERT_TRUE(done.Wait(kWaitMs));
    ASSERT_EQ(done.result(), 0);
    EXPECT_EQ(done.bytes(), header.size());
    // received is NUL-terminated after the header, which this std::string construction relies on.
    EXPECT_EQ(std::string(received), header);
    ASSERT_NE(handle, nullptr);
    std::string body;
    std::pair<DeviceHttpHandle*, std::string*> args{handle, &body};
    // Up to 200 polls with 5 ms pauses, about one second, until all four body bytes have been
    // read.
    for (int i = 0; i < 200 && body.size() < 4; ++i) {
        AsyncService_Call(service_, ReadOnServiceThread, &args, 0, 0);
        if (body.size() < 4)
            usleep(5000);
    }
    EXPECT_EQ(body, "BODY");
    EXPECT_EQ(DeviceHttp_Release(&handle), 0);
}

// Outside text with a line break never reaches the wire.
TEST_F(DeviceHttpServerTest, LineBreakInUserIsRefusedBeforeConnecting) {
    // The server would answer, but it must never be contacted.
    ScriptedHttpServer server({Answer(Ok("x"))});
    DeviceHttpRequest request =
        LoopbackRequest(server.port(), "/cgi-bin/a.cgi", false, "root\r\nX-Evil: 1", "pw");
    DeviceHttpStore store = {};
    Completion done;
    EXPECT_EQ(DeviceHttp_StartIntoStore(service_, this, &request, &store, Completion::Callback, &done),
              OS_E_BAD_ARGUMENT);
    // Gives a wrongly started request time to call back or to connect before the checks.
    usleep(100000);
    EXPECT_EQ(done.calls(), 0);
    EXPECT_TRUE(server.Connections().empty());
}

DeviceHttpRequest ThroughProxy(uint16_t proxyPort, const char* url, bool tunnel) {
    DeviceHttpRequest r = LoopbackRequest(proxyPort, url, false);
    DeviceHttp_SetupRequest(&r, 1, "127.0.0.1", proxyPort, "10.9.8.7", 8080);
    r.tunnelMode = tunnel ? 1 : 0;
    return r;
}

// A proxy that refuses CONNECT with 403 is asked again without a tunnel, as an ordinary proxied request.
TEST_F(DeviceHttpServerTest, TunnelRefusedByProxyRestartsWithoutTunnel) {
    // Connection one gets the 403 to CONNECT; connection two carries the ordinary proxied request.
    ScriptedHttpServer server({Answer("HTTP/1.0 403 Forbidden\r\n\r\n"), Answer(Ok("via proxy"))});
    std::string body;
    EXPECT_EQ(FetchIntoStore(ThroughProxy(server.port(), "/cgi-bin/a.cgi?b=1", true), &body), 0);
    EXPECT_EQ(body, "via proxy");
    ASSERT_TRUE(server.WaitServed(2, kWaitMs));
    const auto connections = server.Connections();
    EXPECT_EQ(connections.at(0).requests.at(0),
              "CONNECT 10.9.8.7:8080 HTTP/1.0\r\nUser-Agent: QMTX (ver=40)\r\n"
              "Content-Length: 0\r\nHost: 10.9.8.7\r\nPragma: no-cache\r\n\r\n");
    // Without a tunnel the proxied request line carries the absolute URL of the target.
    EXPECT_EQ(connections.at(1).requests.at(0),
              "GET http://10.9.8.7:8080/cgi-bin/a.cgi?b=1 HTTP/1.0\r\n"
              "User-Agent: QMTX (ver=40)\r\nAccept: */*\r\nHost: 10.9.8.7\r\n\r\n");
}

// Through an open tunnel the request goes with its plain path on the same connection.
TEST_F(DeviceHttpServerTest, OpenTunnelCarriesPlainRequest) {
    // One connection with two exchanges: the proxy's 200 to CONNECT, then the reply to the request
    // sent through the tunnel.
    ConnectionScript script;
    script.exchanges.resize(2);
    script.exchanges[0].pieces = {"HTTP/1.0 200 Connection established\r\n\r\n"};
    script.exchanges[1].pieces = {Ok("inside")};
    ScriptedHttpServer server({script});
    std::string body;
    EXPECT_EQ(FetchIntoStore(ThroughProxy(server.port(), "/cgi-bin/a.cgi", true), &body), 0);
    EXPECT_EQ(body, "inside");
    ASSERT_TRUE(server.WaitServed(1, kWaitMs));
    // requests.at(1) is the second request on that one connection, with a plain path instead of an
    // absolute URL.
    EXPECT_EQ(server.Connections().at(0).requests.at(1),
              "GET /cgi-bin/a.cgi HTTP/1.0\r\nUser-Agent: QMTX (ver=40)\r\n"
              "Accept: */*\r\nHost: 10.9.8.7\r\n\r\n");
}

// A proxy asking for Basic credentials gets them on a new connection; the device's own stay apart.
TEST_F(DeviceHttpServerTest, ProxyBasicChallengeIsAnswered) {
    // A 407 with a Basic Proxy-Authenticate, then the reply to the retry.
    ScriptedHttpServer server(
        {Answer("HTTP/1.0 407 Proxy\r\nProxy-Authenticate: Basic realm=\"p\"\r\n\r\n"), Answer(Ok("ok"))});
    DeviceHttpRequest request = ThroughProxy(server.port(), "/cgi-bin/a.cgi", false);
    // Proxy credentials have their own fields; user and password stay empty from LoopbackRequest.
    snprintf(request.proxyUser, sizeof request.proxyUser, "pu");
    snprintf(request.proxyPassword, sizeof request.proxyPassword, "pp");
    EXPECT_EQ(FetchIntoStore(request), 0);
    ASSERT_TRUE(server.WaitServed(2, kWaitMs));
    const std::string retry = server.Connections().at(1).requests.at(0);
    // The retry carries the Basic header for pu and pp.
    EXPECT_NE(retry.find("\r\nProxy-Authorization: Basic cHU6cHA=\r\n"), std::string::npos) << retry;
    // No device Authorization line goes with the proxy's credentials.
    EXPECT_EQ(retry.find("\r\nAuthorization:"), std::string::npos);
}

// Connect failures through a proxy are reported as the proxy's; closes before any byte likewise.
TEST_F(DeviceHttpServerTest, ProxyCodesReplaceConnectCodes) {
    uint16_t closedPort;
    {
        ScriptedHttpServer gone({});
        closedPort = gone.port();
    }
    const int32_t direct = FetchIntoStore(LoopbackRequest(closedPort, "/a.cgi", false));
    // A refused connect may come back as either code.
    EXPECT_TRUE(direct == OS_E_CONNECT_LATER || direct == OS_E_CONNECT) << std::hex << direct;
    const int32_t viaProxy = FetchIntoStore(ThroughProxy(closedPort, "/a.cgi", false));
    // Through a proxy, OS_E_CONNECT_LATER is reported as DEVICE_HTTP_E_PROXY_REFUSED, while
    // OS_E_CONNECT passes through unchanged.
    EXPECT_EQ(viaProxy, direct == OS_E_CONNECT_LATER ? DEVICE_HTTP_E_PROXY_REFUSED : direct)
        << std::hex << viaProxy;

    // A proxy that closes before any byte gives PROXY_CLOSED_EARLY, where a direct device gives
    // DEVICE_HTTP_E_CLOSED_EARLY.
    ScriptedHttpServer closing({ClosedAtOnce()});
    EXPECT_EQ(FetchIntoStore(ThroughProxy(closing.port(), "/a.cgi", false)),
              DEVICE_HTTP_E_PROXY_CLOSED_EARLY);
}

// Releasing the service, or cancelling the owner, ends a request in flight with exactly one callback.
TEST_F(DeviceHttpServerTest, ServiceReleaseAndCancelEndRequestsInFlight) {
    // One silent connection for each of the two requests.
    ScriptedHttpServer server({Silent(), Silent()});
    DeviceHttpRequest request = LoopbackRequest(server.port(), "/cgi-bin/a.cgi", false);
    request.receiveTimeoutMs = 0; // only the cancel or the release can end it

    DeviceHttpStore store = {};
    Completion cancelled;
    // The address of this local is the owner tag of the first request, distinct from the fixture
    // that owns the second.
    int owner = 0;
    ASSERT_EQ(DeviceHttp_StartIntoStore(service_, &owner, &request, &store, Completion::Callback, &cancelled),
              0);
    // Lets the request get under way before it is cancelled.
    usleep(100000);
    // The code handed to CancelOwner is the result the cancelled request's callback must receive.
    EXPECT_EQ(AsyncService_CancelOwner(service_, (int32_t)0x80090008, &owner), 0);
    ASSERT_TRUE(cancelled.Wait(kWaitMs));
    EXPECT_EQ(cancelled.result(), (int32_t)0x80090008);

    DeviceHttpStore store2 = {};
    Completion released;
    ASSERT_EQ(DeviceHttp_StartIntoStore(service_, this, &request, &store2, Completion::Callback, &released),
              0);
    usleep(100000);
    // Releasing the service with the second request still waiting on its silent connection.
    EXPECT_EQ(AsyncService_Release(&service_), 0);
    ASSERT_TRUE(released.Wait(kWaitMs));
    EXPECT_EQ(released.result(), OS_E_SHUTTING_DOWN);
    // Each request's callback ran once, not once per way of ending.
    EXPECT_EQ(cancelled.calls(), 1);
    EXPECT_EQ(released.calls(), 1);
    // Both stores are freed whatever the requests returned.
    for (DeviceHttpStore* s : {&store, &store2}) {
        void* block = s->text;
        OSMemory_Free(&block);
    }
}

} // namespace
} // namespace devhttp_test

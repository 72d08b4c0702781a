// Creating and releasing a client, and the checks a request makes before it opens anything.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <ostream>
#include <string>

#include "httpclient/http_client_context.h"

namespace {

// Create refuses a null out-pointer and any version but HTTPCLIENT_INTERFACE_VERSION. Release
// refuses unless the client is idle; on success it sets the caller's pointer to null, so a second
// Release reports an invalid handle.
TEST(HttpClientLifetime, CreateChecksVersionAndReleaseClearsTheHandle) {
    EXPECT_EQ(HTTPClient_Create(nullptr, HTTPCLIENT_INTERFACE_VERSION), HTTPCLIENT_E_INVALIDHANDLE);
    HTTPClient* client = nullptr;
    // A version other than the interface constant is refused without the handle being written, so
    // client stays null.
    EXPECT_EQ(HTTPClient_Create(&client, 0x03020002), HTTPCLIENT_E_VERSION);
    EXPECT_EQ(client, nullptr);
    ASSERT_EQ(HTTPClient_Create(&client, HTTPCLIENT_INTERFACE_VERSION), HTTPCLIENT_OK);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->state, HTTPCLIENT_STATE_IDLE);
    EXPECT_EQ(client->socket, HTTPCLIENT_INVALID_SOCKET);

    // A release while a request runs (another thread's, say) is refused and leaves the handle.
    client->state = HTTPCLIENT_STATE_RECV_DATA;
    EXPECT_EQ(HTTPClient_Release(&client), HTTPCLIENT_E_RELEASEBUSY);
    ASSERT_NE(client, nullptr);
    // Put back to idle by hand, because this test set the busy state itself and Release would
    // otherwise refuse again.
    client->state = HTTPCLIENT_STATE_IDLE;
    EXPECT_EQ(HTTPClient_Release(&client), HTTPCLIENT_OK);
    EXPECT_EQ(client, nullptr);
    EXPECT_EQ(HTTPClient_Release(&client), HTTPCLIENT_E_INVALIDHANDLE);
    EXPECT_EQ(HTTPClient_Release(nullptr), HTTPCLIENT_E_INVALIDHANDLE);
}

// One refusal. change spoils the otherwise valid settings built in the test, and result is the
// code Get must return. bufferCleared says whether Get wrote a zero into the first byte of the
// response buffer before refusing.
struct ArgumentCase {
    const char* name;
    std::function<void(HTTPClientInfo*)> change; // applied to valid settings
    int32_t result;
    bool bufferCleared;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) {
    *out << c.name;
}

class HttpClientArgumentsTest : public testing::TestWithParam<ArgumentCase> {};

// Checked in order, before any socket exists; the caller's size is never written on a refusal.
TEST_P(HttpClientArgumentsTest, RefusesBeforeConnecting) {
    const ArgumentCase& t = GetParam();
    HTTPClient* client = nullptr;
    ASSERT_EQ(HTTPClient_Create(&client, HTTPCLIENT_INTERFACE_VERSION), HTTPCLIENT_OK);
    // Filled with 'x' so the test can tell whether Get touched the buffer.
    char body[16];
    memset(body, 'x', sizeof body);
    HTTPClientInfo settings;
    // Zeroed so userAgent and serverAddress start empty; the host text alone gives the server.
    memset(&settings, 0, sizeof settings);
    snprintf(settings.serverHost, sizeof settings.serverHost, "%s", "router.lan");
    settings.serverPort = 80;
    snprintf(settings.uri, sizeof settings.uri, "%s", "/");
    // One second; timeout is counted in microseconds.
    settings.timeout = 1000000;
    settings.responseBuffer = body;
    settings.responseSize = sizeof body;
    t.change(&settings);
    // Taken after change, so the check below covers rows that set the size themselves, zero
    // included.
    const uint32_t sizeBefore = settings.responseSize;

    EXPECT_EQ(HTTPClient_Get(client, &settings), t.result);
    EXPECT_EQ(settings.responseSize, sizeBefore);
    // The rows fix the order. Timeout, buffer pointer and buffer size are checked before the
    // buffer is cleared. Port, host, uri and the line-break check come after the clearing.
    EXPECT_EQ(body[0], t.bufferCleared ? '\0' : 'x');
    EXPECT_EQ(client->state, HTTPCLIENT_STATE_IDLE);
    EXPECT_EQ(client->socket, HTTPCLIENT_INVALID_SOCKET);
    EXPECT_EQ(HTTPClient_Release(&client), HTTPCLIENT_OK);
}

// A serverAddress of all ones counts as no address, so with empty host text it is refused like a
// missing host. Each two-change row shows which check runs first. A CR or LF in the uri, host or
// user agent gives HTTPCLIENT_E_BADTEXT, so no extra header line can enter the request.
const ArgumentCase kArgumentCases[] = {
    {"TimeoutZero", [](HTTPClientInfo* s) { s->timeout = 0; }, HTTPCLIENT_E_TIMEOUTZERO, false},
    {"NoResponseBuffer", [](HTTPClientInfo* s) { s->responseBuffer = nullptr; }, HTTPCLIENT_E_NORESPBUF,
     false},
    {"ResponseSizeZero", [](HTTPClientInfo* s) { s->responseSize = 0; }, HTTPCLIENT_E_RESPBUFLENZERO, false},
    {"PortZero", [](HTTPClientInfo* s) { s->serverPort = 0; }, HTTPCLIENT_E_NOPORT, true},
    {"NoHost", [](HTTPClientInfo* s) { s->serverHost[0] = '\0'; }, HTTPCLIENT_E_NOHOST, true},
    {"AllOnesAddressIsNoAddress",
     [](HTTPClientInfo* s) {
         s->serverHost[0] = '\0';
         s->serverAddress = 0xFFFFFFFFu;
     },
     HTTPCLIENT_E_NOHOST, true},
    {"NoUri", [](HTTPClientInfo* s) { s->uri[0] = '\0'; }, HTTPCLIENT_E_NOURI, true},
    {"TimeoutCheckedBeforeBuffer",
     [](HTTPClientInfo* s) {
         s->timeout = 0;
         s->responseBuffer = nullptr;
     },
     HTTPCLIENT_E_TIMEOUTZERO, false},
    {"PortCheckedBeforeHost",
     [](HTTPClientInfo* s) {
         s->serverPort = 0;
         s->serverHost[0] = '\0';
     },
     HTTPCLIENT_E_NOPORT, true},
    {"LineBreakInUri", [](HTTPClientInfo* s) { strcpy(s->uri, "/a\r\nX-Injected: 1"); }, HTTPCLIENT_E_BADTEXT,
     true},
    {"LineBreakInHost", [](HTTPClientInfo* s) { strcpy(s->serverHost, "h\nX: 1"); }, HTTPCLIENT_E_BADTEXT,
     true},
    {"LineBreakInAgent", [](HTTPClientInfo* s) { strcpy(s->userAgent, "ua\r"); }, HTTPCLIENT_E_BADTEXT, true},
};

INSTANTIATE_TEST_SUITE_P(Checks, HttpClientArgumentsTest, testing::ValuesIn(kArgumentCases),
                         [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

TEST(HttpClientArguments, NullHandleNullSettingsAndBusy) {
    HTTPClientInfo settings;
    memset(&settings, 0, sizeof settings);
    EXPECT_EQ(HTTPClient_Get(nullptr, &settings), HTTPCLIENT_E_INVALIDHANDLE);
    HTTPClient* client = nullptr;
    ASSERT_EQ(HTTPClient_Create(&client, HTTPCLIENT_INTERFACE_VERSION), HTTPCLIENT_OK);
    EXPECT_EQ(HTTPClient_Get(client, nullptr), HTTPCLIENT_E_NOSETTING);
    // Busy comes before every check of the settings themselves.
    client->state = HTTPCLIENT_STATE_SEND_HEADER;
    // The zeroed settings have timeout 0, so getting HTTPCLIENT_E_BUSY rather than
    // HTTPCLIENT_E_TIMEOUTZERO shows the state is looked at first.
    EXPECT_EQ(HTTPClient_Get(client, &settings), HTTPCLIENT_E_BUSY);
    // The refused call leaves the running request's state untouched.
    EXPECT_EQ(client->state, HTTPCLIENT_STATE_SEND_HEADER);
    client->state = HTTPCLIENT_STATE_IDLE;
    HTTPClient_Release(&client);
}

// Failure codes map to fixed texts. HTTPCLIENT_STATUS_BASE plus n names the nth listed status, so
// base + 41 is the last one, 510. The base alone means the status was not recognised, and a value
// that is neither gives "unknown result".
TEST(HttpClientResultText, NamesFailuresAndStatuses) {
    EXPECT_STREQ(HTTPClientResult_Text(HTTPCLIENT_E_RECVTIMEOUT), "time-out while receiving");
    EXPECT_STREQ(HTTPClientResult_Text(HTTPCLIENT_STATUS_NOT_FOUND), "HTTP 404");
    EXPECT_STREQ(HTTPClientResult_Text(HTTPCLIENT_STATUS_BASE + 41), "HTTP 510");
    EXPECT_STREQ(HTTPClientResult_Text(HTTPCLIENT_STATUS_BASE), "HTTP status not recognised");
    EXPECT_STREQ(HTTPClientResult_Text(0x12345678), "unknown result");
}

} // namespace

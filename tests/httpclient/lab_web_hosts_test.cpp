// The client in the lab: host names resolved by the system resolver through the lab's DNS server, the
// web-host stand-ins on the router answering over the LAN, an unknown name, and a host that refuses.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "brand/brand.h"
#include "httpclient/http_client.h"
#include "lab/labkit/lab_env.h"
#include "tests/support/lab_current.h"

namespace {

// What one GET left behind: the result code, the buffer read as text, and the responseSize field
// after the call.
struct Fetched {
    int32_t result;
    std::string body;
    uint32_t responseSize;
};

// The host is given as text, so HTTPClient_Get must resolve the name itself; 5 * 1000000
// microseconds is five seconds.
Fetched FetchByName(const char* host) {
    HTTPClient* client = nullptr;
    EXPECT_EQ(HTTPClient_Create(&client, HTTPCLIENT_INTERFACE_VERSION), HTTPCLIENT_OK);
    char buffer[64];
    HTTPClientInfo settings;
    memset(&settings, 0, sizeof settings);
    snprintf(settings.serverHost, sizeof settings.serverHost, "%s", host);
    settings.serverPort = 80;
    snprintf(settings.uri, sizeof settings.uri, "%s", "/");
    settings.timeout = 5 * 1000000;
    settings.responseBuffer = buffer;
    settings.responseSize = sizeof buffer;
    Fetched fetched;
    fetched.result = HTTPClient_Get(client, &settings);
    // Takes the buffer up to its first zero byte.
    fetched.body = buffer;
    fetched.responseSize = settings.responseSize;
    HTTPClient_Release(&client);
    return fetched;
}

class HttpClientLabTest : public testing::Test {
  protected:
    // Fetches the lab environment afresh for each test.
    void SetUp() override { lab_ = lab::Current(); }
    lab::LabEnvironment lab_;
};

TEST_F(HttpClientLabTest, FetchesFromEachWebHostByName) {
    for (const char* host : brand::kWellKnownWebHosts) {
        const Fetched fetched = FetchByName(host);
        EXPECT_EQ(fetched.result, HTTPCLIENT_OK) << host << ": " << HTTPClientResult_Text(fetched.result);
        EXPECT_EQ(fetched.body, "ok\n") << host;
        EXPECT_EQ(fetched.responseSize, 3u) << host;
    }
}

TEST_F(HttpClientLabTest, UnknownNameIsNotResolved) {
    EXPECT_EQ(FetchByName("no-such-host.lab.test").result, HTTPCLIENT_E_RESOLVE);
}

// The web service is stopped for just this one fetch and started again before any expectation is
// checked. responseSize staying 64 shows that a failed request leaves the caller's size as given.
TEST_F(HttpClientLabTest, StoppedWebHostRefusesAtTheSend) {
    ASSERT_EQ(lab::RunCommand({"setrova-lab", "web", "down"}), 0);
    const Fetched fetched = FetchByName(brand::kWellKnownWebHosts[0]);
    ASSERT_EQ(lab::RunCommand({"setrova-lab", "web", "up"}), 0);
    EXPECT_EQ(fetched.result, HTTPCLIENT_E_SENDERROR);
    EXPECT_EQ(fetched.responseSize, 64u);
}

} // namespace

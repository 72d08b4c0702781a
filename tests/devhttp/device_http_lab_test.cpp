// The client against the lab's simulated HTTP devices and a real Digest web server (lighttpd): the same
// authentication exchanges as against the hand-made server, now with peers that check the credentials.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devctl/porting/async_service.h"
#include "devctl/porting/os_memory.h"
#include "http_test_client.h"
#include "lab/labkit/lab_env.h"
#include "tests/support/lab_current.h"

namespace devhttp_test {
namespace {

constexpr int kWaitMs = 15000;
const char kDigestDevice[] = "10.61.4.1";
const char kBasicDevice[] = "10.61.4.2";
const char kClosingDevice[] = "10.61.4.3";
const char kBareLfDevice[] = "10.61.4.4";
const char kNoQopDevice[] = "10.61.4.5";
const char kDigestServer[] = "10.61.4.9";
const char kPassword[] = "lab-pass";

class DeviceHttpLab : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        lab_ = lab::Current();
        lab::HttpDeviceSimulator::Options devices;
        const std::string params = " params=" + lab::FixturePath("camera.params");
        devices.deviceLines = {
            std::string("address=") + kDigestDevice + " auth=digest password=" + kPassword + params,
            std::string("address=") + kBasicDevice + " auth=basic password=" + kPassword + params,
            std::string("address=") + kClosingDevice + " close-at-once" + params,
            std::string("address=") + kBareLfDevice + " bare-lf" + params,
            std::string("address=") + kNoQopDevice + " auth=digest-noqop password=" + kPassword + params,
        };
        std::string error;
        simulator_ = lab::HttpDeviceSimulator::Start(lab_, lab_.nsDev1, devices, &error).release();
        ASSERT_NE(simulator_, nullptr) << error;
        lab::DigestWebServer::Options web;
        web.address = kDigestServer;
        server_ = lab::DigestWebServer::Start(lab_, lab_.nsDev1, web, &error).release();
        ASSERT_NE(server_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete simulator_;
        delete server_;
        simulator_ = nullptr;
        server_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(simulator_, nullptr);
        ASSERT_NE(server_, nullptr);
        ASSERT_EQ(AsyncService_Initial(&service_, 1), 0);
    }
    void TearDown() override { AsyncService_Release(&service_); }

    static DeviceHttpRequest Request(const char* address, const std::string& url, bool post,
                                     const char* password, const char* user = "root") {
        DeviceHttpRequest r = LoopbackRequest(80, url, post, user, password);
        DeviceHttp_SetupRequest(&r, 0, nullptr, 0, address, 80);
        r.receiveTimeoutMs = 5000;
        return r;
    }

    int32_t Fetch(const DeviceHttpRequest& request, std::string* body = nullptr) {
        return FetchIntoStore(service_, this, request, kWaitMs, body);
    }

    static std::string Name(const char* address) { return std::string(address) + ":80"; }

    static lab::LabEnvironment lab_;
    static lab::HttpDeviceSimulator* simulator_;
    static lab::DigestWebServer* server_;
    AsyncService* service_ = nullptr;
};

lab::LabEnvironment DeviceHttpLab::lab_;
lab::HttpDeviceSimulator* DeviceHttpLab::simulator_ = nullptr;
lab::DigestWebServer* DeviceHttpLab::server_ = nullptr;

// First request without credentials, 401, the retry with nc 00000001, then the next request under the same
// directory at once with nc 00000002: the simulated device checks every response.
TEST_F(DeviceHttpLab, DigestDeviceRetriesOnceThenSendsAtOnce) {
    std::string body;
    ASSERT_EQ(Fetch(Request(kDigestDevice, "/cgi-bin/admin/getparam.cgi", false, kPassword), &body), 0);
    EXPECT_NE(body.find("capability"), std::string::npos);
    ASSERT_EQ(Fetch(Request(kDigestDevice, "/cgi-bin/admin/setparam.cgi?system_hostname=a", true, kPassword)),
              0);
    const auto requests = simulator_->Requests(Name(kDigestDevice));
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].auth, "none");
    EXPECT_EQ(requests[0].status, "401");
    EXPECT_EQ(requests[1].auth, "digest");
    EXPECT_EQ(requests[1].nc, "00000001");
    EXPECT_EQ(requests[1].status, "200");
    EXPECT_EQ(requests[2].method, "POST");
    EXPECT_EQ(requests[2].data, "system_hostname=a");
    EXPECT_EQ(requests[2].nc, "00000002");
    EXPECT_EQ(requests[2].status, "200");
}

// Wrong Basic credentials: refused after exactly two requests; right ones are then sent at once.
TEST_F(DeviceHttpLab, BasicDeviceRefusesTwiceThenAcceptsCachedCredentials) {
    EXPECT_EQ(Fetch(Request(kBasicDevice, "/cgi-bin/admin/getparam.cgi", false, "wrong")),
              DEVICE_HTTP_E_REFUSED);
    EXPECT_EQ(simulator_->Requests(Name(kBasicDevice)).size(), 2u);
    EXPECT_EQ(Fetch(Request(kBasicDevice, "/cgi-bin/admin/getparam.cgi", false, kPassword)), 0);
    EXPECT_EQ(Fetch(Request(kBasicDevice, "/cgi-bin/admin/getparam.cgi", false, kPassword)), 0);
    const auto requests = simulator_->Requests(Name(kBasicDevice));
    ASSERT_EQ(requests.size(), 5u) << "the refusal dropped the cache entry; the success stored one";
    EXPECT_EQ(requests[2].auth, "none");
    EXPECT_EQ(requests[3].auth, "basic");
    EXPECT_EQ(requests[4].auth, "basic");
    EXPECT_EQ(requests[4].status, "200");
}

TEST_F(DeviceHttpLab, HeaderEndsAndEarlyCloses) {
    std::string body;
    EXPECT_EQ(Fetch(Request(kBareLfDevice, "/cgi-bin/admin/getparam.cgi", false, ""), &body), 0);
    EXPECT_NE(body.find("capability"), std::string::npos);
    EXPECT_EQ(Fetch(Request(kClosingDevice, "/cgi-bin/admin/getparam.cgi", false, "")),
              DEVICE_HTTP_E_CLOSED_EARLY);
    EXPECT_EQ(Fetch(Request(kNoQopDevice, "/cgi-bin/admin/getparam.cgi", false, kPassword)), 0);
}

// lighttpd checks the Digest exchange as any real server does: the first request is answered 401, the retry
// and later requests under the same directory (nc 00000002 on) are served, GETs with a query too, and a wrong
// password is refused after two requests.
TEST_F(DeviceHttpLab, RealDigestServer) {
    std::string body;
    ASSERT_EQ(
        Fetch(Request(kDigestServer, lab::DigestWebServer::kParamPath, false, server_->password().c_str()),
              &body),
        0);
    EXPECT_EQ(body, server_->body());
    ASSERT_EQ(Fetch(Request(kDigestServer, lab::DigestWebServer::kParamCachePath, false,
                            server_->password().c_str()),
                    &body),
              0);
    EXPECT_EQ(body, server_->body());
    // A GET with a query: the server compares the uri with the whole request target.
    EXPECT_EQ(Fetch(Request(kDigestServer, std::string(lab::DigestWebServer::kParamCachePath) + "?", false,
                            server_->password().c_str())),
              0);
    EXPECT_EQ(Fetch(Request(kDigestServer, std::string(lab::DigestWebServer::kParamPath) + "?system_hostname",
                            false, server_->password().c_str())),
              0);
    EXPECT_EQ(Fetch(Request(kDigestServer, lab::DigestWebServer::kParamPath, false, "wrong")),
              DEVICE_HTTP_E_REFUSED);
}

} // namespace
} // namespace devhttp_test

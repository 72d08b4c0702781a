// The public-address check in the lab: the four check-IP services behind their DNS names (lighttpd for the
// plain answers, the simulator for the others), the rotation over them, and how each kind of answer reads.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "brand/brand.h"
#include "ddns/ddns_client.h"
#include "lab/labkit/ddns_lab.h"
#include "tests/support/lab_current.h"

namespace {

// Given at the client's creation; the check-IP services see it as the User-Agent.
constexpr const char* kFirmware = "PN2100-SETR-0104a";

// Each service's page in its own form, naming 203.0.113.(10 + index).
const char* const kPages[4] = {
    "203.0.113.10\n",
    "<html><body>Current Address: 203.0.113.11</body></html>\n",
    "<html><head><title>Current IP Check</title></head><body>Current IP Address: "
    "203.0.113.12</body></html>\n",
    "<html>IPAddress: 203.0.113.13<br></html>\n",
};

// Each test creates a fresh client with a fixed MAC and this firmware, and starts its services in
// the router namespace.
class CheckIpLabTest : public testing::Test {
  protected:
    // config{} zeroes every field; the version must equal the interface version or creation is
    // refused.
    void SetUp() override {
        lab_ = lab::Current();
        DDNSClientConfig config{};
        config.version = DDNSCLIENT_INTERFACE_VERSION;
        snprintf(config.mac, sizeof config.mac, "%s", "0002D1A0B0C0");
        snprintf(config.firmwareVersion, sizeof config.firmwareVersion, "%s", kFirmware);
        ASSERT_EQ(DDNSClient_Initial(&client_, &config), DDNS_OK);
    }
    void TearDown() override { DDNSClient_Release(&client_); }

    // Records a start failure with its error and returns null, so callers must assert on the
    // result.
    std::unique_ptr<lab::CheckIpService> StartService(const lab::CheckIpService::Options& options) {
        std::string error;
        auto service = lab::CheckIpService::Start(lab_, lab_.nsRouter, options, &error);
        EXPECT_TRUE(service) << error;
        return service;
    }

    lab::LabEnvironment lab_;
    DDNSClient* client_ = nullptr;
};

// Turns an address held in network byte order, as GetPublicIP writes it, into dotted text.
std::string Dotted(uint32_t address) {
    in_addr a{address};
    return inet_ntoa(a);
}

// Each of the four services answers with its own page, so the address returned tells which service
// was asked.
TEST_F(CheckIpLabTest, RotationStartsAtTheMaskedIndexAndMovesOn) {
    std::unique_ptr<lab::CheckIpService> services[4];
    for (size_t i = 0; i < 4; ++i) {
        lab::CheckIpService::Options options = lab::CheckIpService::Options::ForService(lab_, i);
        options.body = kPages[i];
        services[i] = StartService(options);
        ASSERT_TRUE(services[i]);
    }
    uint32_t ip = 0;
    // The last argument chooses the first service by its low two bits: 6 & 3 = 2, so service 2
    // answers 203.0.113.12.
    ASSERT_EQ(DDNSClient_GetPublicIP(client_, 5, &ip, 6), DDNS_OK); // 6 & 3 = service 2
    EXPECT_EQ(Dotted(ip), "203.0.113.12");
    ASSERT_TRUE(services[2]->WaitForRequests(1, 10000));
    EXPECT_EQ(services[2]->Requests()[0].path, "/");
    EXPECT_EQ(services[2]->Requests()[0].agent, kFirmware) << "the firmware version is the User-Agent";

    // The index was left at 3, and moves on from 3 back to 0.
    ASSERT_EQ(DDNSClient_CheckIP_General(client_), DDNS_OK);
    // After service 2 the stored index is 3, so this check reads service 3's page; the next one
    // wraps to service 0.
    EXPECT_STREQ(DDNSClient_CurrentIP(client_), "203.0.113.13");
    ASSERT_EQ(DDNSClient_CheckIP_General(client_), DDNS_OK);
    EXPECT_STREQ(DDNSClient_CurrentIP(client_), "203.0.113.10");
    ASSERT_TRUE(services[0]->WaitForRequests(1, 10000));
    // Service 0 is asked for "/ip.php", service 2 for "/", so each service has its own path.
    EXPECT_EQ(services[0]->Requests()[0].path, "/ip.php");
    // Index 1 goes straight to service 1 whatever index was left from before.
    ASSERT_EQ(DDNSClient_GetPublicIP(client_, 5, &ip, 1), DDNS_OK);
    EXPECT_EQ(Dotted(ip), "203.0.113.11");
}

// Each case starts its own service 2 with the given status, body or silence, and it stops at the
// end of its pass through the loop.
TEST_F(CheckIpLabTest, EachKindOfAnswerHasItsResult) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        bool silent;
        int32_t result;
    };
    // 401 is an authentication error, 5xx a server error, other 4xx an unknown response, and 302,
    // silence or an empty body a network error; a 200 body with no usable address gives DDNS_FAIL.
    const Case kCases[] = {
        {"401", 401, "no", false, DDNS_E_AUTH},
        {"404", 404, "no", false, DDNS_E_UNKNOWNRESPONSE},
        {"400", 400, "no", false, DDNS_E_UNKNOWNRESPONSE},
        {"413", 413, "no", false, DDNS_E_UNKNOWNRESPONSE},
        {"500", 500, "no", false, DDNS_E_SERVER},
        {"503", 503, "no", false, DDNS_E_SERVER},
        {"302", 302, "no", false, DDNS_E_NETWORK},
        {"silent until the time-out", 200, "", true, DDNS_E_NETWORK},
        {"empty 200 answer", 200, "", false, DDNS_E_NETWORK},
        {"broadcast address", 200, "Current IP Address: 255.255.255.255", false, DDNS_FAIL},
        {"digits and dots", 200, "Current IP Address: 1.2.3.4.5.6", false, DDNS_FAIL},
        {"marker missing", 200, "Your address: 203.0.113.7", false, DDNS_FAIL},
    };
    for (const Case& c : kCases) {
        lab::CheckIpService::Options options = lab::CheckIpService::Options::ForService(lab_, 2);
        options.status = c.status;
        options.body = c.body;
        options.silent = c.silent;
        // A delay of 1 ms has the simulator serve the 200 answers too (lighttpd serves only the plain ones).
        options.delayMs = 1;
        auto service = StartService(options);
        ASSERT_TRUE(service);
        // Preset to a value no case returns, so any write on failure would show.
        uint32_t ip = 0x01010101;
        EXPECT_EQ(DDNSClient_GetPublicIP(client_, 2, &ip, 2), c.result) << c.name;
        EXPECT_EQ(ip, 0x01010101u) << c.name << ": the output is written only on success";
    }
}

// No service runs in this test, so asking service 3 fails as a network error.
TEST_F(CheckIpLabTest, AServiceThatIsNotThereIsANetworkError) {
    uint32_t ip = 0;
    EXPECT_EQ(DDNSClient_GetPublicIP(client_, 2, &ip, 3), DDNS_E_NETWORK);
}

} // namespace

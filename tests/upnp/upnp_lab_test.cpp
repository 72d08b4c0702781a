// The control point in the lab: the real gateway (miniupnpd) on the lab router, and hand-made SSDP devices
// for the cases a real gateway does not show. Every search runs from the pc namespace; SSDP never leaves the
// lab's LAN 1.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "lab/labkit/lab_env.h"
#include "lab/labkit/upnp_lab.h"
#include "tests/support/lab_current.h"
#include "tests/support/wait_until.h"
#include "tests/upnp/description_text.h"
#include "upnp/netenv_support_igd.h"
#include "upnp/upnp_control_point.h"

namespace {

using upnptest::IgdDescription;
using upnptest::Service;

constexpr char kMac[] = "00A0B0C0D0E0";
constexpr uint32_t kSearchSeconds = 6; // two attempts: one unicast, one multicast
constexpr uint16_t kDescriptionPort = 5431;
constexpr char kDescriptionPath[] = "/dyndev/uuid";

class UpnpLab : public testing::Test {
  protected:
    void SetUp() override {
        lab_ = lab::Current();
        UPnPControlPointConfig config{};
        config.version = UPNP_CONTROL_POINT_VERSION;
        inet_pton(AF_INET, lab_.routerIp.c_str(), &config.defaultRouter);
        std::snprintf(config.localAddress, sizeof config.localAddress, "%s", lab_.pcLan1Ip.c_str());
        std::snprintf(config.mac, sizeof config.mac, "%s", kMac);
        ASSERT_EQ(UPNPControlPoint_Initial(&controlPoint_, &config), UPNP_OK);
    }
    void TearDown() override { UPNPControlPoint_Release(&controlPoint_); }

    // A hand-made device on the router's own address that serves `description` at kDescriptionPath.
    std::unique_ptr<lab::SsdpResponder> StartRouter(const std::string& answer,
                                                    lab::SsdpResponder::AnswerTo answerTo,
                                                    const std::string& description, uint32_t delayMs = 0) {
        lab::SsdpResponder::Options options;
        options.address = lab_.routerIp;
        options.answerTo = answerTo;
        options.delayMs = delayMs;
        options.answer = answer;
        options.httpPort = kDescriptionPort;
        options.descriptionPath = kDescriptionPath;
        options.description = description;
        std::string error;
        auto responder = lab::SsdpResponder::Start(lab_, lab_.nsRouter, options, &error);
        EXPECT_TRUE(responder) << error;
        return responder;
    }

    std::string RouterLocation() const {
        return "LOCATION: http://" + lab_.routerIp + ":" + std::to_string(kDescriptionPort) +
               kDescriptionPath;
    }

    lab::LabEnvironment lab_;
    UPnPControlPoint* controlPoint_ = nullptr;
};

TEST_F(UpnpLab, RealGatewayIsFoundAndItsIpConnectionRead) {
    std::string error;
    auto gateway = lab::UpnpGateway::Start(lab_, {}, &error);
    ASSERT_TRUE(gateway) << error;
    EXPECT_EQ(NetenvDetector_SupportIGD(lab_.routerIp.c_str(), lab_.pcLan1Ip.c_str(), kMac, kSearchSeconds),
              0)
        << gateway->Output();

    ASSERT_EQ(UPNPControlPoint_SearchIGD(controlPoint_, kSearchSeconds), UPNP_OK) << gateway->Output();
    EXPECT_EQ(controlPoint_->outcome, static_cast<uint32_t>(UPNP_OUTCOME_FOUND));
    EXPECT_EQ(controlPoint_->location.port, gateway->httpPort());
    EXPECT_EQ(controlPoint_->serviceKind, static_cast<uint32_t>(UPNP_SERVICE_WANIP));
    EXPECT_EQ(controlPoint_->control.port, gateway->httpPort());
    EXPECT_NE(controlPoint_->control.path[0], '\0');
    EXPECT_EQ(std::string(controlPoint_->controlHostPort),
              lab_.routerIp + ":" + std::to_string(gateway->httpPort()));
}

TEST_F(UpnpLab, RouterAnsweringOnlyMulticastIsFoundOnTheSecondAttempt) {
    auto router = StartRouter(lab::IgdAnswer(RouterLocation()), lab::SsdpResponder::AnswerTo::kMulticast,
                              IgdDescription(Service("WANIPConnection", "/ctl/ip")));
    ASSERT_TRUE(router);
    ASSERT_EQ(UPNPControlPoint_SearchIGD(controlPoint_, kSearchSeconds), UPNP_OK);
    const auto requests = router->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].multicast);
    EXPECT_FALSE(requests[0].answered);
    EXPECT_TRUE(requests[1].multicast);
    EXPECT_EQ(controlPoint_->serviceKind, static_cast<uint32_t>(UPNP_SERVICE_WANIP));
}

// Only one datagram is read per attempt: another device's quicker answer to the multicast spends it.
TEST_F(UpnpLab, AnotherDeviceAnsweringTheMulticastFirstFailsThatAttempt) {
    auto router = StartRouter(lab::IgdAnswer(RouterLocation()), lab::SsdpResponder::AnswerTo::kMulticast,
                              IgdDescription(Service("WANIPConnection", "/ctl/ip")), 400);
    ASSERT_TRUE(router);
    lab::SsdpResponder::Options other;
    other.address = lab_.dev1Ip;
    other.answerTo = lab::SsdpResponder::AnswerTo::kMulticast;
    other.answer = lab::IgdAnswer("LOCATION: http://" + lab_.dev1Ip + ":80/other.xml");
    std::string error;
    auto device = lab::SsdpResponder::Start(lab_, lab_.nsDev1, other, &error);
    ASSERT_TRUE(device) << error;

    testing::internal::CaptureStdout();
    const int32_t result = UPNPControlPoint_Discovery(controlPoint_, UPNP_SEARCH_DEVICE, UPNP_DEVICE_IGD,
                                                      UPNP_SERVICE_TYPE_WAN_COMMON, nullptr, 2);
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, UPNP_FAIL);
    EXPECT_NE(trace.find("[UPNPControlPoint_Communicate_Discovery] Receive response from other device\r\n"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("[UPNPControlPoint_Communicate_Discovery] Retry 2 times failed\r\n"),
              std::string::npos);
    EXPECT_EQ(device->AnswersSent(), 1u);
    // The router did answer the multicast, only later; its log may trail the exchange by a moment.
    EXPECT_TRUE(WaitUntil([&] { return router->AnswersSent() == 1; }, std::chrono::seconds(3)));
    EXPECT_EQ(router->Requests().size(), 2u);
}

// The answer's host is never used: the description comes from the configured router, at the answer's port
// and path. Offered both connection services, the PPP one is taken.
TEST_F(UpnpLab, DescriptionComesFromTheRouterWhateverHostLocationNames) {
    auto router = StartRouter(lab::IgdAnswer("LOCATION: http://192.168.1.1:5431/dyndev/uuid"),
                              lab::SsdpResponder::AnswerTo::kBoth,
                              IgdDescription(Service("WANIPConnection", "/ctl/ip") +
                                             Service("WANPPPConnection", "http://192.168.1.1:5433/ctl/ppp")));
    ASSERT_TRUE(router);
    ASSERT_EQ(UPNPControlPoint_SearchIGD(controlPoint_, kSearchSeconds), UPNP_OK);
    EXPECT_EQ(router->DescriptionGets(), std::vector<std::string>{kDescriptionPath});
    EXPECT_EQ(controlPoint_->serviceKind, static_cast<uint32_t>(UPNP_SERVICE_WANPPP));
    EXPECT_EQ(controlPoint_->control.port, 5433);
    EXPECT_STREQ(controlPoint_->control.path, "/ctl/ppp");
    EXPECT_EQ(std::string(controlPoint_->controlHostPort), lab_.routerIp + ":5433");
}

constexpr char kGarbage[] = "\x01\x7f\xff garbage\0LOCATION: http://10.61.0.1:5431/dyndev/uuid\r\n\r\n";

struct BadAnswerCase {
    const char* name;
    std::string answer;
};

class UpnpLabBadAnswer : public UpnpLab, public testing::WithParamInterface<BadAnswerCase> {};

// An answer the router sends but that names no usable description: the search fails without a download.
TEST_P(UpnpLabBadAnswer, SearchFailsWithoutFetchingADescription) {
    auto router = StartRouter(GetParam().answer, lab::SsdpResponder::AnswerTo::kBoth,
                              IgdDescription(Service("WANIPConnection", "/ctl/ip")));
    ASSERT_TRUE(router);
    EXPECT_EQ(UPNPControlPoint_SearchIGD(controlPoint_, kSearchSeconds), UPNP_FAIL);
    EXPECT_EQ(controlPoint_->outcome, static_cast<uint32_t>(UPNP_OUTCOME_NOT_FOUND));
    EXPECT_TRUE(router->DescriptionGets().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UpnpLabBadAnswer,
    testing::Values(
        BadAnswerCase{"port_out_of_range", lab::IgdAnswer("LOCATION: http://10.61.0.1:654321/d.xml")},
        BadAnswerCase{"lower_case_header", lab::IgdAnswer("location: http://10.61.0.1:5431/dyndev/uuid")},
        BadAnswerCase{"no_path", lab::IgdAnswer("LOCATION: http://10.61.0.1:5431")},
        // Text after a NUL byte is never read as part of the answer.
        BadAnswerCase{"garbage", std::string(kGarbage, sizeof kGarbage - 1)}),
    [](const testing::TestParamInfo<BadAnswerCase>& info) { return std::string(info.param.name); });

// A LOCATION that points to a path the router does not serve ends in the description step.
TEST_F(UpnpLab, DescriptionThatCannotBeFetchedFailsTheSearch) {
    auto router =
        StartRouter(lab::IgdAnswer("LOCATION: http://10.61.0.1:5431/missing.xml"),
                    lab::SsdpResponder::AnswerTo::kBoth, IgdDescription(Service("WANIPConnection", "/c")));
    ASSERT_TRUE(router);
    testing::internal::CaptureStdout();
    EXPECT_EQ(UPNPControlPoint_SearchIGD(controlPoint_, kSearchSeconds), UPNP_FAIL);
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_NE(trace.find("[UPNPControlPoint_SearchIGD] Get IGD description failed\r\n"), std::string::npos)
        << trace;
    EXPECT_EQ(router->DescriptionGets(), std::vector<std::string>{"/missing.xml"});
}

} // namespace

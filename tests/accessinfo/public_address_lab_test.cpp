// The four-way public-address query against the lab's check-IP services: the address of the one service that
// answers while the others stay silent (their workers own their state and are joined when the query goes),
// and a query where every service stays silent gives up after a bounded number of looks.
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "keeper/public_address_query.h"
#include "lab/labkit/ddns_lab.h"
#include "tests/support/lab_current.h"

namespace {

constexpr char kPage[] = "Current IP Address: 203.0.113.7</body>";
constexpr uint32_t kPollMs = 100;
constexpr uint32_t kWorkerTimeoutS = 5;

class PublicAddressQueryLab : public testing::Test {
  protected:
    // Service `answering` answers with kPage, the others read each request and stay silent.
    void StartServices(int answering) {
        const lab::LabEnvironment& lab = lab::Current();
        for (int i = 0; i < 4; ++i) {
            lab::CheckIpService::Options options = lab::CheckIpService::Options::ForService(lab, i);
            options.body = kPage;
            options.silent = i != answering;
            std::string error;
            services_.push_back(lab::CheckIpService::Start(lab, lab.nsRouter, options, &error));
            ASSERT_NE(services_.back(), nullptr) << error;
        }
    }

    PublicAddressRequest Request() {
        PublicAddressRequest request;
        request.macText = "025E7A611631";
        request.timeoutSeconds = kWorkerTimeoutS;
        request.pollMs = kPollMs;
        request.sleep = [this](uint32_t milliseconds) {
            ++polls_;
            usleep(milliseconds * 1000);
        };
        return request;
    }

    std::vector<std::unique_ptr<lab::CheckIpService>> services_;
    uint32_t polls_ = 0;
};

TEST_F(PublicAddressQueryLab, TheFirstAddressAnswersWhileSilentServicesStillHoldTheirWorkers) {
    StartServices(2);
    std::string address;
    {
        CPublicAddressQuery query;
        EXPECT_EQ(query.Run(Request(), &address), 0);
    } // the workers of the silent services are joined here
    EXPECT_EQ(address, "203.0.113.7");
}

TEST_F(PublicAddressQueryLab, EverySilentServiceGivesNoAddressWithinTheWorkersTimeOut) {
    StartServices(-1);
    CPublicAddressQuery query;
    std::string address = "stale";
    EXPECT_EQ(query.Run(Request(), &address), -1);
    EXPECT_EQ(address, "");
    // The looks are bounded by the workers' time-out, whatever the services do.
    EXPECT_LE(polls_, kWorkerTimeoutS * 1000 / kPollMs + 5);
}

} // namespace

/*
 * Shares the setup of the rebooting-device lab suites. The static lab_ and simulator_ hold one
 * device simulator per suite: a derived suite starts it from its SetUpTestSuite through
 * StartDevices, and TearDownTestSuite deletes it. Each test's SetUp requires that simulator and
 * makes a fresh async service and server controller, which TearDown releases once the keeper is
 * gone. CreateKeeper builds a device record from a MAC and an address and creates keeper_ on the
 * controller with Services(). Param and SetParamData read back what the simulator holds and what
 * it was sent.
 */
#include "tests/keeper/rebooting_device_lab.h"

#include <cstdio>

#include "netenv/net_utility.h"
#include "tests/support/lab_current.h"
#include "tests/support/mac_text.h"

lab::LabEnvironment RebootingDeviceLab::lab_;
lab::DeviceSimulator* RebootingDeviceLab::simulator_ = nullptr;

void RebootingDeviceLab::StartDevices(const lab::DeviceSimulator::Options& options) {
    lab_ = lab::Current();
    std::string error;
    // release() hands the simulator to the static pointer, and TearDownTestSuite deletes it.
    simulator_ = lab::DeviceSimulator::Start(lab_, lab_.nsDev1, options, &error).release();
    ASSERT_NE(simulator_, nullptr) << error;
}

void RebootingDeviceLab::TearDownTestSuite() {
    delete simulator_;
    simulator_ = nullptr;
}

void RebootingDeviceLab::SetUp() {
    ASSERT_NE(simulator_, nullptr);
    ASSERT_EQ(AsyncService_Initial(&service_, 1), 0);
    ServerInterfaceVersion version;
    ServerController_InitVersionInfo(&version);
    ASSERT_EQ(ServerController_Initial(&controller_, service_, 1, 0, &version), 0);
}

void RebootingDeviceLab::TearDown() {
    // The keeper is destroyed first, because it was created on controller_, which is released
    // next.
    keeper_.reset();
    ServerController_Release(&controller_);
    AsyncService_Release(&service_);
}

ServerKeeperServices RebootingDeviceLab::ShortWaits() {
    ServerKeeperServices services;
    services.prompter = &prompter_;
    services.trace = [this](const std::string& line) { traces_.push_back(line); };
    // The real echo probe is used, so the reboot wait sees the device actually stop answering.
    services.echoProbe = [](uint32_t timeoutMs, const char* ipText, uint32_t mode) {
        return NetUtility_EchoProbe(timeoutMs, ipText, mode);
    };
    services.waits.requestTimeoutMs = 5000;
    services.waits.probeAttempts = 3;
    services.waits.probePauseMs = 100;
    services.waits.aliveEchoMs = 2000;
    services.waits.downEchoMs = 10000;
    services.waits.searchSteps = 40;
    services.waits.searchStepMs = 250;
    services.waits.searchEverySteps = 2;
    return services;
}

void RebootingDeviceLab::CreateKeeper(const char* mac, const char* address, uint32_t capability) {
    DeviceRecord record{};
    std::snprintf(record.ipText, sizeof record.ipText, "%s", address);
    MacBytesOf(mac, record.mac);
    record.httpPort = 80;
    record.capability = capability;
    // On failure the prompter's lines are printed, which shows what the login asked.
    ASSERT_EQ(CServerKeeper::Create(ServerKeeper_DescribeDevice(record, controller_), Services(), &keeper_),
              0)
        << testing::PrintToString(prompter_.Lines());
}

std::string RebootingDeviceLab::Param(const char* mac, const std::string& name) {
    std::string value;
    EXPECT_TRUE(simulator_->Param(mac, name, &value)) << name;
    return value;
}

std::vector<std::string> RebootingDeviceLab::SetParamData(const char* mac) {
    std::vector<std::string> data;
    for (const auto& request : simulator_->Requests(mac)) {
        if (request.path == "/cgi-bin/admin/setparam.cgi")
            data.push_back(request.data);
    }
    return data;
}

// The server keeper against devices that really reboot (setrova-devsim device in dev1): the reboot wait
// finds the device again at the address it comes back at, also after a stop at 0.0.0.0 or at a link-local
// address; a device that never comes back is given up; a restore ends in the wait with the factory
// settings back; the status queries and the PPPoE account test against scripted CGIs.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "keeper/server_keeper.h"
#include "lab/labkit/device_lab.h"
#include "tests/keeper/rebooting_device_lab.h"
#include "tests/support/sim_device_line.h"

namespace {

using namespace std::chrono_literals;

constexpr SimDevice kRebooting = {"00AA44000001", "10.61.4.1", ""};
constexpr SimDevice kMoving = {"00AA44000002", "10.61.4.2", ""};
constexpr char kMovedTo[] = "10.61.4.12";
constexpr SimDevice kViaLinkLocal = {"00AA44000003", "10.61.4.3",
                                     "back-via-linklocal=169.254.8.8 linklocal-ms=2500"};
constexpr SimDevice kZeroFirst = {"00AA44000004", "10.61.4.4", "back-zero-ms=2500"};
constexpr SimDevice kGone = {"00AA44000005", "10.61.4.5", "never-back"};
constexpr SimDevice kRestoring = {"00AA44000006", "10.61.4.6", ""};
constexpr SimDevice kStatus = {"00AA44000007", "10.61.4.7",
                               "ddns-status=03,03,03,00 conn-type=01 pppoe-status=03,02"};
constexpr SimDevice kBusy = {"00AA44000008", "10.61.4.8", "ddns-status=03 upnp-status=01 conn-type=03,02"};
constexpr SimDevice kPppoePasses = {"00AA44000009", "10.61.4.9", "pppoe-test=05,,05,00"};
constexpr SimDevice kPppoeTestsForever = {"00AA4400000A", "10.61.4.10", "pppoe-test=05"};
constexpr SimDevice kPppoeRefused = {"00AA4400000B", "10.61.4.11", "pppoe-test=01"};
const SimDevice kDevices[] = {kRebooting,      kMoving,    kViaLinkLocal, kZeroFirst,
                              kGone,           kRestoring, kStatus,       kBusy,
                              kPppoePasses,    kPppoeTestsForever,       kPppoeRefused};

constexpr auto kEventBudget = 15s;

class ServerKeeperRebootLab : public RebootingDeviceLab {
  protected:
    static void SetUpTestSuite() {
        lab::DeviceSimulator::Options options;
        for (const SimDevice& device : kDevices)
            options.deviceLines.push_back(SimDeviceLine(device));
        StartDevices(options);
    }

    // The shared short waits, with the link-local grace of a device that comes back through one, and quick
    // status and PPPoE polls.
    ServerKeeperServices Services() override {
        ServerKeeperServices services = ShortWaits();
        services.waits.linkLocalGraceMs = 8000;
        services.waits.statusPauseMs = 10;
        services.waits.pppoePollPauseMs = 10;
        return services;
    }

    void Connect(const SimDevice& device) { CreateKeeper(device.mac, device.address); }

    // Reboots the device through the keeper's connection and waits for it.
    int32_t RebootAndWait() {
        EXPECT_EQ(ServerManager_ResetSystemBlock(keeper_->Manager()), 0);
        return keeper_->WaitForReboot();
    }

    static std::string Param(const SimDevice& device, const std::string& name) {
        return RebootingDeviceLab::Param(device.mac, name);
    }
    static std::vector<std::string> SetParamData(const SimDevice& device) {
        return RebootingDeviceLab::SetParamData(device.mac);
    }
};

TEST_F(ServerKeeperRebootLab, FindsTheDeviceAgainAfterItWasSilent) {
    Connect(kRebooting);
    const size_t mark = simulator_->EventCount();
    ASSERT_EQ(RebootAndWait(), 0);
    // The device was really gone in between: the wait did not find it before its reboot.
    EXPECT_TRUE(simulator_->WaitForEvent(kRebooting.mac, "down", mark, kEventBudget));
    EXPECT_EQ(keeper_->IpText(), kRebooting.address);
    EXPECT_EQ(keeper_->HttpPort(), 80u);
    EXPECT_EQ(traces_.back(), "[CServerKeeper] Waiting reboot server - done");
    EXPECT_TRUE(prompter_.Lines().empty());
}

TEST_F(ServerKeeperRebootLab, FollowsTheDeviceToTheAddressItComesBackAt) {
    Connect(kMoving);
    ASSERT_EQ(ServerManager_SendCommandBlock(keeper_->Manager(),
                                             (std::string("/cgi-bin/admin/setparam.cgi?network_ipaddress=") + kMovedTo)
                                                 .c_str(),
                                             0),
              0);
    ASSERT_EQ(RebootAndWait(), 0);
    EXPECT_EQ(keeper_->IpText(), kMovedTo);
}

// A device that first answers with 0.0.0.0, or with a link-local address before its DHCP lease, ends up
// found at its routable address.
TEST_F(ServerKeeperRebootLab, WaitsPastAnAddresslessOrLinkLocalAnswer) {
    for (const SimDevice& device : {kZeroFirst, kViaLinkLocal}) {
        SCOPED_TRACE(device.mac);
        Connect(device);
        const size_t mark = simulator_->EventCount();
        ASSERT_EQ(RebootAndWait(), 0);
        EXPECT_EQ(keeper_->IpText(), device.address);
        lab::DeviceSimulator::Event stop;
        const char* stopAddress = device.mac == kZeroFirst.mac ? "0.0.0.0" : "169.254.8.8";
        ASSERT_TRUE(simulator_->WaitForEvent(device.mac, "up", mark, kEventBudget, &stop));
        EXPECT_EQ(stop.address, stopAddress) << "the device did not pass through its first address";
        keeper_.reset();
    }
}

TEST_F(ServerKeeperRebootLab, GivesUpOnADeviceThatNeverComesBack) {
    Connect(kGone);
    EXPECT_EQ(RebootAndWait(), -1);
    EXPECT_EQ(traces_.back(), "[CServerKeeper] Waiting reboot server - fail");
}

TEST_F(ServerKeeperRebootLab, RestoreBringsTheFactorySettingsBack) {
    Connect(kRestoring);
    ASSERT_EQ(ServerManager_SendCommandBlock(keeper_->Manager(),
                                             "/cgi-bin/admin/setparam.cgi?system_hostname=Changed", 0),
              0);
    ASSERT_EQ(Param(kRestoring, "system_hostname"), "Changed");
    const size_t mark = simulator_->EventCount();
    ASSERT_EQ(keeper_->Restore(), 0);
    EXPECT_TRUE(simulator_->WaitForEvent(kRestoring.mac, "restore", mark, kEventBudget));
    EXPECT_EQ(Param(kRestoring, "system_hostname"), "Gate 2");
    EXPECT_EQ(keeper_->IpText(), kRestoring.address);
}

// "03" is asked again a given number of times; the answers map onto flags, states and codes.
TEST_F(ServerKeeperRebootLab, StatusQueriesFollowTheDevicesAnswers) {
    uint32_t flag = 9;
    Connect(kStatus);
    EXPECT_EQ(keeper_->QueryDdnsUpdateStatus(&flag), 0); // three times "03", then "00"
    EXPECT_EQ(flag, 1u);
    EXPECT_EQ(keeper_->QueryUpnpPortForwardingStatus(&flag), SERVER_KEEPER_E_UPNP_NO_STATUS);
    EXPECT_EQ(flag, 0u);
    EXPECT_EQ(keeper_->QueryConnectionType(&flag), 0); // "01": behind a router
    EXPECT_EQ(flag, 0u);
    uint32_t state = 9;
    EXPECT_EQ(keeper_->QueryPppoeStatus(&state), 0); // "03", then "02"
    EXPECT_EQ(state, 2u);
    keeper_.reset();

    Connect(kBusy);
    EXPECT_EQ(keeper_->QueryDdnsUpdateStatus(&flag), SERVER_KEEPER_E_DDNS_IN_PROGRESS); // "03" for ever
    EXPECT_EQ(flag, 0u);
    EXPECT_EQ(keeper_->QueryUpnpPortForwardingStatus(&flag), SERVER_KEEPER_E_UPNP_STATUS_01);
    EXPECT_EQ(keeper_->QueryConnectionType(&flag), -1); // "03", then "02"
    EXPECT_EQ(flag, 1u);
    EXPECT_EQ(keeper_->QueryPppoeStatus(&state), 0); // no such CGI
    EXPECT_EQ(state, 4u);
    size_t ddnsReads = 0;
    for (const auto& request : simulator_->Requests(kBusy.mac))
        ddnsReads += request.path == "/cgi-bin/admin/ddnsupdate_stat.cgi";
    EXPECT_EQ(ddnsReads, 4u) << "one request and three more while the device said 03";
}

TEST_F(ServerKeeperRebootLab, PppoeTestTriesTheAccountEscapedAndPutsTheLoadedOneBack) {
    struct Case {
        SimDevice device;
        int32_t result;
        uint32_t success;
    };
    for (const Case& c : {Case{kPppoePasses, 0, 1}, Case{kPppoeRefused, SERVER_KEEPER_E_PPPOE_TEST_01, 0},
                          Case{kPppoeTestsForever, -1, 0}}) {
        SCOPED_TRACE(c.device.mac);
        Connect(c.device);
        uint32_t success = 9;
        EXPECT_EQ(keeper_->TestPppoeAccount("new user&x=1", "p%w", &success), c.result);
        EXPECT_EQ(success, c.success);
        const std::vector<std::string> sets = SetParamData(c.device);
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_EQ(sets[0], "network_type=pppoe&network_pppoe_user=new%20user%26x%3d1&network_pppoe_pass=p%25w");
        EXPECT_EQ(sets[1], "network_type=lan&network_pppoe_user=isp-user&network_pppoe_pass=isp-secret");
        EXPECT_EQ(Param(c.device, "network_type"), "lan");
        EXPECT_EQ(Param(c.device, "network_pppoe_user"), "isp-user");
        keeper_.reset();
    }
    size_t resultReads = 0;
    for (const auto& request : simulator_->Requests(kPppoeTestsForever.mac))
        resultReads += request.path == "/cgi-bin/admin/pppoe_test_getresult.cgi";
    EXPECT_EQ(resultReads, 129u) << "one read and 128 more while the device said 05";
}

} // namespace

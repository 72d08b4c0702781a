// The detector and its probes in the lab: the pc namespace's adapters, dnsmasq on the router, the web host
// stand-ins, and a device host that falls silent and answers again.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "brand/brand.h"
#include "lab/labkit/lab_env.h"
#include "netenv/net_utility.h"
#include "netenv/netenv_detector.h"
#include "tests/support/lab_current.h"

namespace {

uint32_t Ip(const std::string& text) {
    in_addr value{};
    inet_pton(AF_INET, text.c_str(), &value);
    return value.s_addr;
}

const NetenvAdapter* FindAdapter(const NetenvAdapter* table, uint32_t count, const char* name) {
    for (uint32_t i = 0; i < count; ++i) {
        if (std::string(table[i].name) == name)
            return &table[i];
    }
    return nullptr;
}

class NetenvLab : public testing::Test {
  protected:
    void SetUp() override { lab_ = lab::Current(); }

    // Runs a lab control ("web down", "dns-webhosts off"); the matching restore runs when the guard ends,
    // also when an assertion fails in between.
    class Control {
      public:
        Control(const lab::LabEnvironment& lab, const std::string& change, const std::string& restore)
            : restore_(lab.binDir + "/setrova-lab " + restore) {
            applied_ = std::system((lab.binDir + "/setrova-lab " + change).c_str()) == 0;
        }
        ~Control() { EXPECT_EQ(std::system(restore_.c_str()), 0) << restore_; }
        bool applied() const { return applied_; }

      private:
        std::string restore_;
        bool applied_ = false;
    };

    // Makes the first device host ignore echo requests (as a rebooting device does) or answer them again.
    bool SetDeviceSilent(bool silent) {
        const std::string setting = std::string("net.ipv4.icmp_echo_ignore_all=") + (silent ? "1" : "0");
        return lab::RunInNamespace(lab_.nsDev1, {"sysctl", "-q", "-w", setting}) == 0;
    }

    // Changes the device's silence after a delay, while a probe runs; the device answers again when the
    // test ends, whatever happened.
    std::future<bool> SetDeviceSilentLater(bool silent) {
        restoreDevice_ = true;
        return std::async(std::launch::async, [this, silent] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            return SetDeviceSilent(silent);
        });
    }

    void TearDown() override {
        if (restoreDevice_) {
            EXPECT_TRUE(SetDeviceSilent(false));
        }
    }

    bool restoreDevice_ = false;

    lab::LabEnvironment lab_;
};

TEST_F(NetenvLab, AdapterTableOfThePcNamespace) {
    NetenvAdapter* table = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(NetenvDetector_GetAdapterTable(&table, &count), 0);
    ASSERT_EQ(count, 3u) << "loopback, lan0, lan1";

    for (uint32_t i = 0; i < count; ++i)
        EXPECT_EQ(table[i].adapterCount, count);
    const NetenvAdapter* lan0 = FindAdapter(table, count, "lan0");
    const NetenvAdapter* lan1 = FindAdapter(table, count, "lan1");
    const NetenvAdapter* loopback = FindAdapter(table, count, "lo");
    ASSERT_TRUE(lan0 && lan1 && loopback);

    EXPECT_EQ(lan0->type, static_cast<uint32_t>(NETENV_TYPE_ETHERNET));
    EXPECT_EQ(lan0->hardwareAddressLength, 6u);
    EXPECT_NE(lan0->hardwareAddress[0] | lan0->hardwareAddress[5], 0);
    EXPECT_EQ(lan0->dhcpEnabled, 0u);
    EXPECT_EQ(lan0->gateway, Ip(lab_.routerIp));
    EXPECT_EQ(lan0->gatewayText, lab_.routerIp);
    ASSERT_EQ(lan0->addressCount, 1u);
    EXPECT_EQ(lan0->addresses[0].addressText, lab_.pcLan1Ip);
    EXPECT_STREQ(lan0->addresses[0].maskText, "255.255.0.0");
    EXPECT_EQ(lan0->addresses[0].isPublic, 0u);
    EXPECT_EQ(lan0->addresses[0].linkLocal, 0u);
    EXPECT_EQ(lan0->addresses[0].context, lan0->interfaceIndex);

    EXPECT_EQ(lan1->gateway, 0u);
    ASSERT_EQ(lan1->addressCount, 1u);
    EXPECT_EQ(lan1->addresses[0].addressText, lab_.pcLan2Ip);

    EXPECT_EQ(loopback->type, static_cast<uint32_t>(NETENV_TYPE_LOOPBACK));
    ASSERT_EQ(loopback->addressCount, 1u);
    EXPECT_STREQ(loopback->addresses[0].addressText, "127.0.0.1");

    uint32_t found = 7;
    int32_t adapter = 7, address = 7;
    EXPECT_EQ(NetenvDetector_HasPublicIP(table, &found, &adapter, &address), 0);
    EXPECT_EQ(found, 0u) << "every lab address is private";
    EXPECT_EQ(NetenvDetector_EnablePPPoE(table, &found, &adapter), 0);
    EXPECT_EQ(found, 0u);
    EXPECT_EQ(NetenvDetector_EnableDHCP(table, &found, &adapter), 0);
    EXPECT_EQ(found, 0u);

    // The address table names the same interfaces, each once since every one holds one address.
    uint32_t indexes[32];
    int32_t lastPosition = 0;
    ASSERT_EQ(NetenvDetector_GetInterfaceIdxList(indexes, 32, &lastPosition), 0);
    ASSERT_EQ(lastPosition, 2);
    std::vector<uint32_t> listed(indexes, indexes + 3),
        expected{loopback->interfaceIndex, lan0->interfaceIndex, lan1->interfaceIndex};
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(NetenvDetector_GetInterfaceIdxList(indexes, 2, &lastPosition), -1);
    uint32_t first = 0;
    EXPECT_EQ(NetenvDetector_GetAnIPAddrIdx(&first), 0);
    EXPECT_EQ(first, indexes[0]);

    NetenvInfoHolder holder{};
    ASSERT_EQ(NetenvDetector_aux_GetAdapterInfo(&holder), 0);
    EXPECT_EQ(holder.kind, static_cast<uint32_t>(NETENV_HOLDS_ADAPTER_LIST));
    EXPECT_EQ(holder.count, 3u);
    ASSERT_EQ(NetenvDetector_GetIPAddrTable(&holder), 0) << "a filled holder is emptied first";
    EXPECT_EQ(holder.kind, static_cast<uint32_t>(NETENV_HOLDS_ADDRESS_TABLE));
    EXPECT_EQ(holder.count, 3u);
    EXPECT_EQ(NetenvDetector_FreeIPAddrTable(&holder), 0);
    EXPECT_EQ(holder.list.addressRows, nullptr);
    EXPECT_EQ(NetenvDetector_aux_FreeAdapterInfo(nullptr), NETENV_E_NO_OUTPUT);

    NetenvDetector_FreeAdapterTable(&table);
}

TEST_F(NetenvLab, DnsQueryThroughTheRoutersDnsmasq) {
    for (size_t i = 0; i < 3; ++i) {
        uint32_t address = 0;
        EXPECT_EQ(NetUtility_DNSResolve(lab_.routerIp.c_str(), brand::kWellKnownWebHosts[i], 2, &address), 0);
        EXPECT_EQ(address, Ip(lab_.webHostIps.at(i))) << brand::kWellKnownWebHosts[i];
    }
    // dnsmasq answers other names with NXDOMAIN and no answer record: not accepted.
    uint32_t address = 0;
    EXPECT_EQ(NetUtility_DNSResolve(lab_.routerIp.c_str(), "unknown.invalid", 2, &address), -1);
    EXPECT_EQ(address, 0u);

    // The system resolver of the pc namespace asks the same dnsmasq.
    EXPECT_EQ(NetUtility_IsValidDomainName(brand::kWellKnownWebHosts[0]), 1);
    EXPECT_EQ(NetUtility_IsValidDomainName("unknown.invalid"), 0);
}

TEST_F(NetenvLab, ReachabilityFollowsDnsAndWebHosts) {
    const char* dns = lab_.routerIp.c_str();
    EXPECT_EQ(NetUtility_ConnectToInternet(5, dns), 0);
    uint32_t connected = 0;
    EXPECT_EQ(NetenvDetector_IsConnectToInternet(&connected, dns), 0);
    EXPECT_EQ(connected, 1u);
    {
        Control noNames(lab_, "dns-webhosts off", "dns-webhosts on");
        ASSERT_TRUE(noNames.applied());
        EXPECT_EQ(NetUtility_ConnectToInternet(5, dns), NETUTILITY_E_NOT_RESOLVED);
    }
    {
        Control noWeb(lab_, "web down", "web up");
        ASSERT_TRUE(noWeb.applied());
        EXPECT_EQ(NetUtility_ConnectToInternet(5, dns), -1);
        EXPECT_EQ(NetenvDetector_IsConnectToInternet(&connected, dns), 0);
        EXPECT_EQ(connected, 0u);
    }
    EXPECT_EQ(NetUtility_ConnectToInternet(5, dns), 0) << "the controls were restored";
    // A DNS server that does not answer: every query waits its step time, then nothing resolved.
    EXPECT_EQ(NetUtility_ConnectToInternet(2, lab_.dev1Ip.c_str()), NETUTILITY_E_NOT_RESOLVED);
}

TEST_F(NetenvLab, EchoProbeFollowsADeviceThatFallsSilentAndReturns) {
    const char* device = lab_.dev1Ip.c_str();
    EXPECT_EQ(NetUtility_EchoProbe(5000, device, NETUTILITY_ECHO_UNTIL_ANSWER), 0);
    EXPECT_EQ(NetUtility_IsAlive(Ip(lab_.dev1Ip)), 0);
    EXPECT_EQ(NetUtility_EchoProbe(2500, device, NETUTILITY_ECHO_UNTIL_SILENT), NETUTILITY_E_ECHO_TIMEOUT);

    // The device goes silent while mode 1 waits for exactly that (the reboot wait).
    std::future<bool> goSilent = SetDeviceSilentLater(true);
    EXPECT_EQ(NetUtility_EchoProbe(15000, device, NETUTILITY_ECHO_UNTIL_SILENT), NETUTILITY_E_ECHO_ENDED);
    ASSERT_TRUE(goSilent.get());

    EXPECT_EQ(NetUtility_EchoProbe(2500, device, NETUTILITY_ECHO_UNTIL_ANSWER), NETUTILITY_E_ECHO_TIMEOUT);
    EXPECT_EQ(NetUtility_EchoProbe(5000, device, NETUTILITY_ECHO_UNTIL_SILENT), NETUTILITY_E_ECHO_ENDED);

    // It answers again while mode 0 waits for it.
    std::future<bool> comeBack = SetDeviceSilentLater(false);
    EXPECT_EQ(NetUtility_EchoProbe(15000, device, NETUTILITY_ECHO_UNTIL_ANSWER), 0);
    EXPECT_TRUE(comeBack.get());
}

} // namespace

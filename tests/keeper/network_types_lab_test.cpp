// The network analysis in lab topologies: the pc namespace as the lab builds it (private, fixed), with its
// address turned into a lease (private, DHCP), with the well-known hosts unresolvable (unconnected), and
// with a public address and a public DNS server beside the private one (public fixed and public DHCP).
// A PPP adapter cannot be made here: the kernel offers no /dev/ppp in the lab, so the PPP case is covered
// on adapter tables only.
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "brand/brand.h"
#include "keeper/thread_helper.h"
#include "tests/keeper/keeper_lab_fixture.h"

namespace keeper_test {
namespace {

// The IGD check the keeper was given, recording what it was asked.
struct IgdCall {
    std::string router, local, mac;
    uint32_t timeout = 0;
    int calls = 0;
} igdCall;

int32_t RecordingIgdCheck(const char* router, const char* local, const char* mac, uint32_t timeout) {
    igdCall = {router, local, mac, timeout, igdCall.calls + 1};
    return 0;
}

struct Topology {
    const char* name;
    bool publicNetwork; // 198.51.100.0/24 between pc and router, with a public DNS server
    bool lease;         // the pc's address carries a lifetime
    bool webHostsResolve;
    uint32_t type;
    const char* address; // the chosen address, on lan0
    const char* internetDns;
    bool igdChecked;
};

const Topology kTopologies[] = {
    {"PrivateFixed", false, false, true, kNetworkPrivateFixed, "10.61.0.10", "10.61.0.1", true},
    {"PrivateDhcp", false, true, true, kNetworkPrivateDhcp, "10.61.0.10", "10.61.0.1", true},
    // An isolated camera LAN: no Internet, yet the record describes lan0 (never loopback, listed first).
    {"Unconnected", false, false, false, kNetworkUnconnected, "10.61.0.10", "0.0.0.0", false},
    // The private DNS server comes first and would lead out too: the keeper must pass over it.
    {"PublicFixed", true, false, true, kNetworkPublicFixed, "198.51.100.10", "198.51.100.1", false},
    {"PublicDhcp", true, true, true, kNetworkPublicDhcp, "198.51.100.10", "198.51.100.1", false},
};

class NetworkTypes : public KeeperLab, public testing::WithParamInterface<Topology> {
  protected:
    // The router gets 198.51.100.1/24 with a second dnsmasq answering there from the lab's hosts file; the
    // pc gets 198.51.100.10/24 as its default route's subnet and both DNS servers, the private one first.
    void BuildPublicNetwork(bool lease) {
        Change(lab_.nsRouter, "ip addr add 198.51.100.1/24 dev eth0", "ip addr del 198.51.100.1/24 dev eth0");
        const std::string config = lab_.dir + "/dnsmasq-public.conf";
        std::ofstream(config) << "no-resolv\nno-hosts\nno-poll\nlocal=/#/\nbind-interfaces\n"
                              << "listen-address=198.51.100.1\naddn-hosts=" << lab_.dir << "/webhosts\n";
        std::string error;
        dns_ = lab::LabProcess::Start(lab_.nsRouter,
                                      {"dnsmasq", "--keep-in-foreground", "--conf-file=" + config},
                                      lab_.dir + "/dnsmasq-public.out", &error);
        ASSERT_TRUE(dns_) << error;
        bool listening = false;
        for (int i = 0; i < 50 && !listening; ++i) {
            listening = lab::RunInNamespace(lab_.nsRouter,
                                            {"sh", "-c", "ss -Hlun 'src 198.51.100.1:53' | grep -q ."}) == 0;
            if (!listening)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(listening) << "the public DNS server does not listen";
        Change("",
               std::string("ip addr add 198.51.100.10/24 dev lan0") +
                   (lease ? " valid_lft 600 preferred_lft 600" : ""),
               "ip addr del 198.51.100.10/24 dev lan0");
        Change("", "ip route replace default via 198.51.100.1 dev lan0",
               "ip route replace default via " + lab_.routerIp + " dev lan0");
        // /etc/resolv.conf is the lab's file for this namespace: rewritten in place, restored at the end.
        Change("",
               "printf 'nameserver " + lab_.routerIp + "\\nnameserver 198.51.100.1\\n' > /etc/resolv.conf",
               "printf 'nameserver " + lab_.routerIp + "\\n' > /etc/resolv.conf");
    }

    std::unique_ptr<lab::LabProcess> dns_;
};

TEST_P(NetworkTypes, AnalysisOnItsWorkerFindsTypeAddressAndDnsServer) {
    const Topology& t = GetParam();
    if (t.publicNetwork)
        BuildPublicNetwork(t.lease);
    else if (t.lease)
        Change("", "ip addr change 10.61.0.10/16 dev lan0 valid_lft 600 preferred_lft 600",
               "ip addr change 10.61.0.10/16 dev lan0 valid_lft forever preferred_lft forever");
    if (!t.webHostsResolve)
        Change("", lab_.binDir + "/setrova-lab dns-webhosts off",
               lab_.binDir + "/setrova-lab dns-webhosts on");
    ASSERT_FALSE(HasFatalFailure());

    igdCall = IgdCall();
    NetworkKeeperOptions options;
    options.supportIgd = RecordingIgdCheck;
    auto keeper = NewKeeper(options);
    ASSERT_TRUE(keeper);

    // As the application runs it: on a ThreadHelper worker, polling the done flag.
    uint32_t type = 99;
    std::atomic<uint32_t> done{0};
    int32_t result = -1;
    ASSERT_TRUE(
        ThreadHelper<CNetworkKeeper>(keeper.get(), &CNetworkKeeper::Analyse, &type, &done, &result).Run());
    for (int i = 0; i < 600 && !done.load(std::memory_order_acquire); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(done.load(), 1u) << "the analysis did not end within a minute";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(type, t.type);
    EXPECT_EQ(keeper->NetworkType(), t.type);
    EXPECT_EQ(keeper->Connected(), t.type != kNetworkUnconnected);

    const NetworkInformation& information = keeper->Information();
    EXPECT_EQ(DottedText(information.internetDns), t.internetDns);
    const NetenvAdapter& chosen = keeper->AdapterTable()[keeper->ChosenAdapter()];
    EXPECT_STREQ(chosen.name, "lan0");
    EXPECT_STREQ(chosen.addresses[keeper->ChosenAddress()].addressText, t.address);
    EXPECT_EQ(DottedText(information.address), t.address);
    EXPECT_EQ(information.isPublic, t.publicNetwork ? 1u : 0u);
    EXPECT_EQ(DottedText(information.gateway), t.publicNetwork ? "198.51.100.1" : lab_.routerIp);
    EXPECT_EQ(DottedText(information.secondDns), t.publicNetwork ? "198.51.100.1" : "0.0.0.0");
    // Only private networks ask the router; the check gets the gateway, the address, the fixed MAC text.
    EXPECT_EQ(keeper->IgdChecked(), t.igdChecked);
    EXPECT_EQ(igdCall.calls, t.igdChecked ? 1 : 0);
    if (t.igdChecked) {
        EXPECT_EQ(igdCall.router, lab_.routerIp);
        EXPECT_EQ(igdCall.local, "10.61.0.10");
        EXPECT_EQ(igdCall.mac, brand::kIgdCheckMacText);
        EXPECT_EQ(igdCall.timeout, 5u);
        EXPECT_TRUE(keeper->IgdSupported());
    }
}

INSTANTIATE_TEST_SUITE_P(Lab, NetworkTypes, testing::ValuesIn(kTopologies),
                         [](const testing::TestParamInfo<Topology>& info) { return info.param.name; });

} // namespace
} // namespace keeper_test

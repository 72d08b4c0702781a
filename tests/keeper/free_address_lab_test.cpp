// The free-address suggestion with real ARP probes: the pc namespace gets a link (arp0) to the dev2
// namespace, where every address of 10.70.0.0/24 is local, so every candidate answers. The probes are
// counted on their way to the platform.
#include <net/if.h>

#include <algorithm>

#include "tests/keeper/keeper_lab_fixture.h"

namespace keeper_test {
namespace {

// The in-process privileged client, counting the ARP probes that pass through it.
class CountingNetadmin : public NetadminClient {
  public:
    NetadminReply Call(const NetadminRequest& request) override {
        const NetadminReply reply = inner_->Call(request);
        if (request.type == kNetadminProbeArp) {
            ++probesSent;
            probesAnswered += reply.value;
            targets.push_back(DottedText(request.address));
            EXPECT_EQ(request.interfaceIndex, if_nametoindex("arp0"));
        }
        return reply;
    }
    uint32_t probesSent = 0;
    uint32_t probesAnswered = 0;
    std::vector<std::string> targets;

  private:
    std::shared_ptr<NetadminClient> inner_ = NetadminClient_InProcess();
};

struct SubnetCase {
    const char* name;
    const char* prefix; // of the pc's 10.70.0.10 on arp0
    const char* mask;
    uint32_t probes;
};

const SubnetCase kSubnets[] = {
    // The pc's own 10.70.0.10 is never probed.
    {"SlashTwentyFourFailsAfter32RandomAnd253Ordered", "/24", "255.255.255.0", 32 + 253},
    {"SlashTwentyFiveTriesOnlyThe125Ordered", "/25", "255.255.255.128", 125},
};

class FreeAddressByArp : public KeeperLab, public testing::WithParamInterface<SubnetCase> {};

TEST_P(FreeAddressByArp, EveryCandidateAnswers) {
    const SubnetCase& c = GetParam();
    Change("", "ip link add arp0 type veth peer name arp1 netns " + lab_.nsDev2, "ip link del arp0");
    Change("", std::string("ip addr add 10.70.0.10") + c.prefix + " dev arp0 && ip link set arp0 up", "");
    // Every address of the /24 is local in dev2, so it answers ARP for all of them, the asker's own
    // address included (accept_local lets a request from such an address in).
    Change(lab_.nsDev2,
           "ip link set arp1 up && sysctl -qw net.ipv4.conf.arp1.accept_local=1 && "
           "ip route add local 10.70.0.0/24 dev lo",
           "ip route del local 10.70.0.0/24 dev lo");
    ASSERT_FALSE(HasFatalFailure());

    auto counting = std::make_shared<CountingNetadmin>();
    NetworkKeeperOptions options;
    options.netadmin = counting;
    options.arpWaitMs = 300; // every candidate answers within a few milliseconds; silence would cost this
    auto keeper = NewKeeper(options);
    ASSERT_TRUE(keeper);
    NetworkInformation information{};
    information.address = DottedAddress("10.70.0.10");
    information.mask = DottedAddress(c.mask);
    uint32_t found = 9;
    char address[16] = "";
    EXPECT_EQ(keeper->SuggestFreeAddress(information, "10.70.0.99", &found, address, sizeof address), -1);
    EXPECT_EQ(found, 0u);
    EXPECT_EQ(counting->probesSent, c.probes);
    EXPECT_EQ(counting->probesAnswered, c.probes);
    EXPECT_EQ(std::count(counting->targets.begin(), counting->targets.end(), "10.70.0.10"), 0);
}

INSTANTIATE_TEST_SUITE_P(Lab, FreeAddressByArp, testing::ValuesIn(kSubnets),
                         [](const testing::TestParamInfo<SubnetCase>& info) { return info.param.name; });

// The same link without the answering peer: the first candidate of the /25 that is not the pc's own stays
// silent. Nobody answers for the pc's own address either, yet it is never suggested.
struct SilentCase {
    const char* name;
    const char* pcAddress;
    const char* suggested;
};

const SilentCase kSilentCases[] = {
    {"TheFirstCandidate", "10.70.0.10", "10.70.0.1"},
    {"NotThePcsOwnAddress", "10.70.0.1", "10.70.0.2"},
};

class FreeAddressOnASilentLink : public KeeperLab, public testing::WithParamInterface<SilentCase> {};

TEST_P(FreeAddressOnASilentLink, SuggestsTheFirstSilentCandidate) {
    const SilentCase& c = GetParam();
    Change("", "ip link add arp0 type veth peer name arp1 netns " + lab_.nsDev2, "ip link del arp0");
    Change("", std::string("ip addr add ") + c.pcAddress + "/25 dev arp0 && ip link set arp0 up", "");
    Change(lab_.nsDev2, "ip link set arp1 up", "");
    NetworkKeeperOptions options;
    options.arpWaitMs = 300;
    auto keeper = NewKeeper(options);
    ASSERT_TRUE(keeper);
    NetworkInformation information{};
    information.address = DottedAddress(c.pcAddress);
    information.mask = DottedAddress("255.255.255.128");
    uint32_t found = 0;
    char address[16] = "";
    EXPECT_EQ(keeper->SuggestFreeAddress(information, nullptr, &found, address, sizeof address), 0);
    EXPECT_EQ(found, 1u);
    EXPECT_STREQ(address, c.suggested);
}

INSTANTIATE_TEST_SUITE_P(Lab, FreeAddressOnASilentLink, testing::ValuesIn(kSilentCases),
                         [](const testing::TestParamInfo<SilentCase>& info) { return info.param.name; });

} // namespace
} // namespace keeper_test

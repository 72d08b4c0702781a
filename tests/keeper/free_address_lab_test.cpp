// The free-address suggestion with real ARP probes: the pc namespace gets a link (arp0) to the dev2
// namespace, where every address of 10.70.0.0/24 is local, so every candidate answers. The probes are
// counted on their way to the platform.
#include <net/if.h>

#include "platform/arp_probe.h"
#include "tests/keeper/keeper_lab_fixture.h"

namespace keeper_test {
namespace {

uint32_t probesSent = 0;
uint32_t probesAnswered = 0;

int32_t CountingProbe(uint32_t interfaceIndex, uint32_t source, uint32_t target, uint32_t waitMs, uint32_t* answered) {
    ++probesSent;
    const int32_t result = Platform_ProbeArp(interfaceIndex, source, target, waitMs, answered);
    probesAnswered += *answered;
    EXPECT_EQ(interfaceIndex, if_nametoindex("arp0"));
    return result;
}

struct SubnetCase {
    const char* name;
    const char* prefix; // of the pc's 10.70.0.10 on arp0
    const char* mask;
    uint32_t probes;
};

const SubnetCase kSubnets[] = {
    {"SlashTwentyFourFailsAfter32RandomAnd254Ordered", "/24", "255.255.255.0", 32 + 254},
    {"SlashTwentyFiveTriesOnlyThe126Ordered", "/25", "255.255.255.128", 126},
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

    NetworkKeeperOptions options;
    options.arpProbe = CountingProbe;
    options.arpWaitMs = 300; // every candidate answers within a few milliseconds; silence would cost this
    auto keeper = NewKeeper(options);
    ASSERT_TRUE(keeper);
    probesSent = probesAnswered = 0;
    NetworkInformation information{};
    information.address = DottedAddress("10.70.0.10");
    information.mask = DottedAddress(c.mask);
    uint32_t found = 9;
    char address[16] = "";
    EXPECT_EQ(keeper->SuggestFreeAddress(information, "10.70.0.99", &found, address, sizeof address), -1);
    EXPECT_EQ(found, 0u);
    EXPECT_EQ(probesSent, c.probes);
    EXPECT_EQ(probesAnswered, c.probes);
}

INSTANTIATE_TEST_SUITE_P(Lab, FreeAddressByArp, testing::ValuesIn(kSubnets),
                         [](const testing::TestParamInfo<SubnetCase>& info) { return info.param.name; });

TEST_F(KeeperLab, FreeAddressSuggestsTheFirstSilentCandidate) {
    // The same link without the answering peer: the first candidate of the /25 stays silent.
    Change("", "ip link add arp0 type veth peer name arp1 netns " + lab_.nsDev2, "ip link del arp0");
    Change("", "ip addr add 10.70.0.10/25 dev arp0 && ip link set arp0 up", "");
    Change(lab_.nsDev2, "ip link set arp1 up", "");
    NetworkKeeperOptions options;
    options.arpWaitMs = 300;
    auto keeper = NewKeeper(options);
    ASSERT_TRUE(keeper);
    NetworkInformation information{};
    information.address = DottedAddress("10.70.0.10");
    information.mask = DottedAddress("255.255.255.128");
    uint32_t found = 0;
    char address[16] = "";
    EXPECT_EQ(keeper->SuggestFreeAddress(information, nullptr, &found, address, sizeof address), 0);
    EXPECT_EQ(found, 1u);
    EXPECT_STREQ(address, "10.70.0.1");
}

} // namespace
} // namespace keeper_test

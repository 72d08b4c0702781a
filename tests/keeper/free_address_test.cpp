// The free-address suggestion over a scripted ARP probe: which candidates are tried, in which order, and
// what is suggested.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "keeper/free_address.h"
#include "netenv/dotted_text.h"
#include "platform/platform_result.h"

namespace {

// A subnet in which the listed addresses are free (or, with everyFree, all are) and every other answers.
struct ScriptedLink {
    std::set<std::string> free;
    int32_t failure = 0; // a probe result other than 0 for every probe
    std::vector<std::string> probed;

    FreeAddressProbe Probe() {
        return [this](uint32_t candidate, bool* answered) {
            probed.push_back(DottedText(candidate));
            *answered = free.count(DottedText(candidate)) == 0;
            return failure;
        };
    }
};

struct Outcome {
    int32_t result;
    uint32_t found;
    std::string address;
};

Outcome Suggest(const char* pc, const char* mask, bool isPublic, const char* device, ScriptedLink* link,
                std::vector<uint32_t> otherOwn = {}) {
    std::mt19937 random(7);
    Outcome outcome{0, 9, ""};
    char text[16] = "unchanged";
    outcome.result = SuggestFreeAddress({DottedAddress(pc), DottedAddress(mask), isPublic, device, otherOwn},
                                        link->Probe(), &random, &outcome.found, text, sizeof text);
    outcome.address = text;
    return outcome;
}

TEST(FreeAddress, SlashTwentyFourWhereEveryAddressAnswersFailsAfter32RandomAnd253Ordered) {
    ScriptedLink link;
    const Outcome outcome = Suggest("10.70.0.10", "255.255.255.0", false, "10.70.0.99", &link);
    EXPECT_EQ(outcome.result, -1);
    EXPECT_EQ(outcome.found, 0u);
    ASSERT_EQ(link.probed.size(), 32u + 253u); // the PC's own 10.70.0.10 is no candidate
    for (size_t i = 0; i < 32; ++i) {
        const uint32_t last = ntohl(DottedAddress(link.probed[i].c_str())) & 0xFF;
        EXPECT_TRUE(last >= 1 && last <= 254) << link.probed[i];
        EXPECT_NE(link.probed[i], "10.70.0.10");
    }
    EXPECT_EQ(link.probed[32], "10.70.0.1");
    EXPECT_EQ(link.probed.back(), "10.70.0.254");
}

TEST(FreeAddress, SlashTwentyFiveTriesOnlyThe126OrderedCandidatesButThePcsOwn) {
    ScriptedLink link;
    const Outcome outcome = Suggest("10.70.0.200", "255.255.255.128", false, nullptr, &link);
    EXPECT_EQ(outcome.result, -1);
    EXPECT_EQ(outcome.found, 0u);
    ASSERT_EQ(link.probed.size(), 125u);
    EXPECT_EQ(link.probed.front(), "10.70.0.129");
    EXPECT_EQ(link.probed.back(), "10.70.0.254");
}

// The ordered walk never offers an address ending in 255, and carries into the next octets.
struct WalkCase {
    const char* pc;
    const char* mask;
    const char* freeAddress;
    size_t probes; // random tries (only in subnets of more than 253 hosts, never reaching these addresses)
                   // plus the ordered ones
};

const WalkCase kWalkCases[] = {
    {"10.70.1.9", "255.255.254.0", "10.70.1.0", 32 + 255},   // .0.1 - .0.254, then .1.0
    {"10.70.254.3", "255.255.254.0", "10.71.0.0", 32 + 254}, // after .254.254 the second octet moves on
                                                             // (the PC's own .254.3 is skipped)
};

class FreeAddressWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(FreeAddressWalk, SuggestsTheFirstSilentCandidate) {
    const WalkCase& c = GetParam();
    ScriptedLink link;
    link.free = {c.freeAddress};
    const Outcome outcome = Suggest(c.pc, c.mask, false, nullptr, &link);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.found, 1u);
    EXPECT_EQ(outcome.address, c.freeAddress);
    EXPECT_EQ(link.probed.size(), c.probes);
    for (const std::string& probed : link.probed)
        EXPECT_NE(probed.substr(probed.size() - 4), ".255") << probed;
}

INSTANTIATE_TEST_SUITE_P(Tables, FreeAddressWalk, testing::ValuesIn(kWalkCases));

// Nobody answers a probe for the PC's own addresses, yet they are not free: none is probed or suggested.
TEST(FreeAddress, ThePcsOwnAddressesAreNeverSuggested) {
    ScriptedLink link;
    link.free = {"10.70.0.1", "10.70.0.2", "10.70.0.3"};
    Outcome outcome = Suggest("10.70.0.1", "255.255.255.128", false, nullptr, &link, {DottedAddress("10.70.0.2")});
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.address, "10.70.0.3");
    EXPECT_EQ(link.probed, std::vector<std::string>{"10.70.0.3"});

    // A public PC does not hand a device its own address to keep either.
    link.probed.clear();
    outcome = Suggest("198.51.100.10", "255.255.255.0", true, "198.51.100.10", &link);
    EXPECT_NE(outcome.address, "198.51.100.10");
    EXPECT_FALSE(link.probed.empty());
}

TEST(FreeAddress, PublicPcKeepsADeviceAlreadyInItsSubnetWithoutProbing) {
    ScriptedLink link;
    const Outcome outcome = Suggest("198.51.100.10", "255.255.255.0", true, "198.51.100.77", &link);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.found, 1u);
    EXPECT_EQ(outcome.address, "198.51.100.77");
    EXPECT_TRUE(link.probed.empty());

    // A device outside the subnet, or a private PC, gets a probed address.
    link.free = {"198.51.100.1", "192.168.5.1"};
    EXPECT_EQ(Suggest("198.51.100.10", "255.255.255.128", true, "198.51.100.200", &link).address,
              "198.51.100.1");
    EXPECT_EQ(Suggest("192.168.5.10", "255.255.255.0", false, "192.168.5.77", &link).found, 1u);
    EXPECT_FALSE(link.probed.empty());
}

TEST(FreeAddress, NoHostsNoCandidates) {
    for (const char* mask : {"255.255.255.255", "255.255.255.254"}) {
        ScriptedLink link;
        const Outcome outcome = Suggest("10.70.0.3", mask, false, nullptr, &link);
        EXPECT_EQ(outcome.result, -1) << mask;
        EXPECT_TRUE(link.probed.empty()) << mask;
    }
}

TEST(FreeAddress, AProbeThatCannotRunEndsTheSearchWithItsCode) {
    ScriptedLink link;
    link.free = {"10.70.0.1"};
    link.failure = PLATFORM_E_NOT_PERMITTED;
    const Outcome outcome = Suggest("10.70.0.3", "255.255.255.128", false, nullptr, &link);
    EXPECT_EQ(outcome.result, PLATFORM_E_NOT_PERMITTED);
    EXPECT_EQ(outcome.found, 0u);
    EXPECT_EQ(link.probed.size(), 1u);
}

} // namespace

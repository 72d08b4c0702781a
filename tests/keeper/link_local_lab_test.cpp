// Link-local access in the lab's pc namespace: what installing adds (an alias per adapter, the static ARP
// entry, the host route to the factory address), that removing takes all of it away, that a keeper that
// dies leaves a record by which the next one removes the stale alias, and that a device at the factory
// address answers through the route although the pc's own addresses are in other subnets.
#include <arpa/inet.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <regex>

#include "platform/state_store.h"
#include "tests/keeper/keeper_lab_fixture.h"

namespace keeper_test {
namespace {

const char* const kAdapters[] = {"lan0", "lan1"};

// The 169.254 aliases an interface holds, as iproute2 shows them ("169.254.a.b/16 ... lan0:ll").
std::vector<std::string> Aliases(const char* interface) {
    const std::string listing = lab::CommandOutput(std::string("ip -o -4 addr show dev ") + interface);
    std::vector<std::string> aliases;
    const std::regex alias(R"(inet (169\.254\.\d+\.\d+)/16 .* )" + std::string(interface) + ":ll");
    for (std::sregex_iterator it(listing.begin(), listing.end(), alias), end; it != end; ++it)
        aliases.push_back((*it)[1]);
    return aliases;
}

std::string Record(const char* interface) {
    char value[32];
    const std::string name = std::to_string(if_nametoindex(interface));
    return Platform_StateRead("Camera/Pellaret", name.c_str(), value, sizeof value) == 0 ? value : "";
}

bool HasArpEntry(const char* interface) {
    return Contains(lab::CommandOutput(std::string("ip -4 neigh show 169.254.0.0 dev ") + interface),
                    "lladdr ff:ff:ff:ff:ff:ff PERMANENT");
}

std::string HostRoute() {
    return lab::CommandOutput("ip -4 route show 192.168.0.99");
}

class LinkLocalAccess : public KeeperLab {
  protected:
    // Everything installing adds, checked once per adapter; the alias is returned by adapter.
    std::vector<std::string> ExpectInstalled() {
        std::vector<std::string> aliases;
        for (const char* adapter : kAdapters) {
            const std::vector<std::string> found = Aliases(adapter);
            EXPECT_EQ(found.size(), 1u) << adapter;
            if (found.size() != 1)
                continue;
            const uint32_t host = ntohl(DottedAddress(found[0].c_str()));
            for (uint32_t octet : {(host >> 8) & 0xFF, host & 0xFF})
                EXPECT_TRUE(octet >= 1 && octet <= 253) << found[0];
            EXPECT_EQ(Record(adapter), found[0]) << adapter;
            EXPECT_TRUE(HasArpEntry(adapter)) << adapter;
            aliases.push_back(found[0]);
        }
        EXPECT_TRUE(Contains(HostRoute(), "192.168.0.99 via 169.254.0.0 dev lan0")) << HostRoute();
        return aliases;
    }

    // Nothing the keeper added stays in the kernel's tables: no alias, no permanent neighbour entry on any
    // interface (the loopback included), no host route.
    void ExpectRemoved() {
        for (const char* adapter : kAdapters) {
            EXPECT_TRUE(Aliases(adapter).empty()) << adapter;
            EXPECT_EQ(Record(adapter), "") << adapter;
        }
        EXPECT_EQ(lab::CommandOutput("ip -4 neigh show nud permanent"), "");
        EXPECT_EQ(HostRoute(), "");
    }
};

TEST_F(LinkLocalAccess, InstallAddsAliasesArpEntryAndRouteAndRemoveTakesThemAway) {
    for (int round = 0; round < 2; ++round) {
        auto keeper = NewKeeper();
        ASSERT_TRUE(keeper);
        EXPECT_FALSE(keeper->PcHasLinkLocalAddress());
        ASSERT_EQ(keeper->InstallLinkLocalAccess(), 0);
        EXPECT_TRUE(keeper->AliasAdded());
        EXPECT_TRUE(keeper->LinkLocalAccessInstalled());
        ExpectInstalled();
        if (round == 0) {
            EXPECT_EQ(keeper->RemoveLinkLocalAccess(), 0);
            EXPECT_FALSE(keeper->LinkLocalAccessInstalled());
            ExpectRemoved();
        } else {
            keeper.reset(); // the destructor removes what is still installed
            ExpectRemoved();
        }
    }
}

TEST_F(LinkLocalAccess, AnAdapterWithALinkLocalAddressGetsNoAliasButStillTheArpEntryAndRoute) {
    Change("", "ip addr add 169.254.77.1/16 dev lan0", "ip addr del 169.254.77.1/16 dev lan0");
    auto keeper = NewKeeper();
    ASSERT_TRUE(keeper);
    EXPECT_TRUE(keeper->PcHasLinkLocalAddress());
    ASSERT_EQ(keeper->InstallLinkLocalAccess(), 0);
    EXPECT_FALSE(keeper->AliasAdded());
    for (const char* adapter : kAdapters) {
        EXPECT_TRUE(Aliases(adapter).empty()) << adapter;
        EXPECT_TRUE(HasArpEntry(adapter)) << adapter;
    }
    EXPECT_TRUE(Contains(HostRoute(), "192.168.0.99 via 169.254.0.0 dev lan0")) << HostRoute();
    keeper.reset();
    ExpectRemoved();
    EXPECT_TRUE(Contains(lab::CommandOutput("ip -o -4 addr show dev lan0"), "169.254.77.1/16")) << "not the keeper's to remove";
}

TEST_F(LinkLocalAccess, AKeeperThatDiesLeavesARecordAndTheNextStartRemovesTheStaleAlias) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::unique_ptr<CNetworkKeeper> keeper;
        const bool installed =
            CNetworkKeeper::Create(NetworkKeeperOptions(), &keeper) == 0 && keeper->InstallLinkLocalAccess() == 0;
        _exit(installed ? 0 : 1); // dies without removing anything
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::vector<std::string> stale = ExpectInstalled();
    ASSERT_EQ(stale.size(), 2u);

    auto keeper = NewKeeper();
    ASSERT_TRUE(keeper);
    ASSERT_EQ(keeper->InstallLinkLocalAccess(), 0);
    // One alias per adapter again, and it is this run's own: the dead run's aliases are gone, and they no
    // longer count as the PC's link-local addresses.
    EXPECT_TRUE(keeper->AliasAdded());
    const std::vector<std::string> fresh = ExpectInstalled();
    EXPECT_EQ(fresh, (std::vector<std::string>{DottedText(keeper->AliasAddress(0)), DottedText(keeper->AliasAddress(1))}));
    keeper.reset();
    ExpectRemoved();
}

// With exactly as many addresses as the count query makes room for (20), the count can no longer be read
// once an alias is added; that is no sign that the alias failed, and installing goes on at once.
TEST_F(LinkLocalAccess, AnAliasThatTakesTheAddressCountPastItsRoomStillCounts) {
    Change("", "ip link add fill0 type veth peer name fill1", "ip link del fill0");
    const int present = std::stoi(lab::CommandOutput("ip -o -4 addr show | wc -l"));
    ASSERT_LT(present, 20);
    for (int i = present; i < 20; ++i)
        Change("", "ip addr add 10.99.0." + std::to_string(i) + "/32 dev fill0", "");
    auto keeper = NewKeeper();
    ASSERT_TRUE(keeper);
    ASSERT_EQ(keeper->InstallLinkLocalAccess(), 0);
    ExpectInstalled();
    keeper.reset();
    ExpectRemoved();
}

// Records of a dead run name the pc's own address, an unlabelled 169.254 address, one of our labelled
// aliases and garbage: only the labelled alias is taken away, and the records of addresses found are dropped.
TEST_F(LinkLocalAccess, AStaleRecordRemovesOnlyAnAliasUnderTheProgramsLabel) {
    Change("", "ip addr add 169.254.77.1/16 dev lan1", "ip addr del 169.254.77.1/16 dev lan1");
    Change("", "ip link add fill0 type veth peer name fill1", "ip link del fill0");
    Change("", "ip addr add 169.254.5.6/16 dev fill0 label fill0:ll && ip addr add 10.98.0.1/24 dev fill1", "");
    const std::pair<const char*, std::string> records[] = {
        {"lan0", lab_.pcLan1Ip}, {"lan1", "169.254.77.1"}, {"fill0", "169.254.5.6"}, {"fill1", "<garbage>"}};
    for (const auto& record : records)
        ASSERT_EQ(Platform_StateWrite("Camera/Pellaret", std::to_string(if_nametoindex(record.first)).c_str(),
                                      record.second.c_str()),
                  0);
    auto keeper = NewKeeper();
    ASSERT_TRUE(keeper);
    ASSERT_EQ(keeper->InstallLinkLocalAccess(), 0);
    const std::string addresses = lab::CommandOutput("ip -o -4 addr show");
    EXPECT_TRUE(Contains(addresses, lab_.pcLan1Ip + "/")) << addresses;
    EXPECT_TRUE(Contains(addresses, "169.254.77.1/16")) << addresses;
    EXPECT_FALSE(Contains(addresses, "169.254.5.6/16")) << addresses;
    EXPECT_TRUE(Contains(addresses, "10.98.0.1/24")) << addresses;
    keeper.reset();
    for (const char* interface : {"lan0", "lan1", "fill0"})
        EXPECT_EQ(Record(interface), "") << interface;
}

// One discovery search (opcode 1, a little-endian identifier) sent to address:10000, and whether a reply
// (opcode 2) carrying that identifier came back within waitMs.
bool DiscoveryAnswers(const char* address, uint32_t identifier, int waitMs) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(10000);
    peer.sin_addr.s_addr = DottedAddress(address);
    const uint8_t search[5] = {1, static_cast<uint8_t>(identifier), static_cast<uint8_t>(identifier >> 8),
                               static_cast<uint8_t>(identifier >> 16), static_cast<uint8_t>(identifier >> 24)};
    bool answered = false;
    if (sendto(fd, search, sizeof search, 0, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == sizeof search) {
        for (pollfd readable{fd, POLLIN, 0}; !answered && poll(&readable, 1, waitMs) == 1;) {
            uint8_t reply[512];
            const ssize_t got = recv(fd, reply, sizeof reply, 0);
            answered = got >= 5 && reply[0] == 2 && std::memcmp(reply + 1, search + 1, 4) == 0;
        }
    }
    close(fd);
    return answered;
}

// The frames for 192.168.0.99 carry the broadcast hardware address, which a Linux host's TCP refuses (it
// takes only frames addressed to the host), so the device answers discovery here, not HTTP.
TEST_F(LinkLocalAccess, ADeviceAtTheFactoryAddressAnswersThroughTheHostRoute) {
    Change(lab_.nsDev1, "ip addr add 192.168.0.99/32 dev eth0", "ip addr del 192.168.0.99/32 dev eth0");
    lab::DiscoverySimulator::Options options;
    options.deviceLines = {"mac=00AA11220099 ip=192.168.0.99 name=SETR-factory model=PN2100 http=80"};
    std::string error;
    auto device = lab::DiscoverySimulator::Start(lab_, lab_.nsDev1, options, &error);
    ASSERT_TRUE(device) << error;
    // The pc's addresses are 10.61.0.10/16 and 10.62.0.10/16, and its router forwards nothing.
    EXPECT_FALSE(DiscoveryAnswers("192.168.0.99", 0x01020304, 1000));

    auto keeper = NewKeeper();
    ASSERT_TRUE(keeper);
    ASSERT_EQ(keeper->InstallLinkLocalAccess(), 0);
    EXPECT_TRUE(DiscoveryAnswers("192.168.0.99", 0x01020305, 3000));
    const std::vector<lab::DiscoverySimulator::Request> requests = device->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].requestId, 0x01020305u);
    keeper.reset();
    EXPECT_FALSE(DiscoveryAnswers("192.168.0.99", 0x01020306, 1000)) << "the route went with the keeper";
}

} // namespace
} // namespace keeper_test

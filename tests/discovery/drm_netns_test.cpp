// Socket set-up and commands of the discovery module in the program's own network namespace
// (tests/support/private_netns_environment.cpp), where the test builds the adapters it needs.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "discovery/drm_control.h"
#include "discovery/drm_diagnosis.h"
#include "discovery/drm_sockets.h"
#include "lab/labkit/lab_env.h"

namespace {

// Runs `ip` with the given arguments; its exit status, or -1 when it could not be started.
int Ip(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "ip");
    return lab::RunCommand(arguments);
}

size_t OpenDescriptors() {
    size_t count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

// The namespace holds loopback (127.0.0.1, skipped but counted) and two Ethernet-type adapters: dm0 with
// 10.77.0.1, and its peer dm1 without an address.
class DiscoverySockets : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(Ip({"link", "add", "dm0", "type", "veth", "peer", "name", "dm1"}), 0);
        ASSERT_EQ(Ip({"addr", "add", "10.77.0.1/24", "dev", "dm0"}), 0);
        ASSERT_EQ(Ip({"link", "set", "dm0", "up"}), 0);
    }
};

TEST_F(DiscoverySockets, OneBroadcastSocketPerAddressOfEveryAdapterButLoopback) {
    DRMSocketTable table;
    ASSERT_EQ(DRMSockets_Open(&table, 5020), 0);
    EXPECT_EQ(table.slotsInUse, 2u) << "loopback's address counts towards the slots";
    ASSERT_NE(table.sockets[0], OS_INVALID_SOCKET);
    for (size_t slot = 1; slot < DRM_MAX_SOCKETS; ++slot)
        EXPECT_EQ(table.sockets[slot], OS_INVALID_SOCKET) << slot;

    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ASSERT_EQ(getsockname(table.sockets[0], reinterpret_cast<sockaddr*>(&bound), &length), 0);
    char text[INET_ADDRSTRLEN];
    EXPECT_STREQ(inet_ntop(AF_INET, &bound.sin_addr, text, sizeof text), "10.77.0.1");
    EXPECT_EQ(ntohs(bound.sin_port), 5020);
    int broadcast = 0, receiveBuffer = 0;
    socklen_t size = sizeof broadcast;
    getsockopt(table.sockets[0], SOL_SOCKET, SO_BROADCAST, &broadcast, &size);
    EXPECT_EQ(broadcast, 1);
    size = sizeof receiveBuffer;
    getsockopt(table.sockets[0], SOL_SOCKET, SO_RCVBUF, &receiveBuffer, &size);
    // Room for a burst of 1000 devices answering three times, at the kernel's cost per datagram (root may
    // pass the system's limit).
    EXPECT_GE(receiveBuffer, 1000 * 3 * 2048);
    DRMSockets_Close(&table);
}

TEST_F(DiscoverySockets, APppAdapterIsCountedButNeverSearched) {
    // A PC dialled in over PPP beside its LAN adapter: the search goes out on the LAN only.
    PlatformIPv4Address address{};
    inet_pton(AF_INET, "10.77.0.1", &address.address);
    PlatformAdapter adapters[2] = {};
    adapters[0].type = PLATFORM_IFTYPE_PPP;
    adapters[1].type = PLATFORM_IFTYPE_ETHERNET;
    for (PlatformAdapter& adapter : adapters) {
        adapter.addressCount = 1;
        adapter.addresses = &address;
    }
    DRMSocketTable table;
    ASSERT_EQ(DRMSockets_OpenForAdapters(&table, adapters, 2, 5023), 0);
    EXPECT_EQ(table.slotsInUse, 2u);
    EXPECT_NE(table.sockets[0], OS_INVALID_SOCKET) << "the LAN adapter's socket";
    EXPECT_EQ(table.sockets[1], OS_INVALID_SOCKET) << "no socket for the PPP adapter";
    DRMSockets_Close(&table);
}

TEST_F(DiscoverySockets, ABindFailureLeavesNothingOpen) {
    int occupier = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(5021);
    inet_pton(AF_INET, "10.77.0.1", &address.sin_addr);
    ASSERT_EQ(bind(occupier, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const size_t before = OpenDescriptors();
    DRMControl* module = nullptr;
    DRMCreateParams params{5021, 1};
    EXPECT_EQ(DRMControl_Create(&module, &params), -1);
    EXPECT_EQ(module, nullptr);
    EXPECT_EQ(OpenDescriptors(), before);
    close(occupier);
}

TEST_F(DiscoverySockets, MoreThanTwentyAddressesFailCreation) {
    // Loopback and dm0 hold two addresses; add loopback addresses up to 20, then one more.
    for (int host = 2; host <= 19; ++host)
        ASSERT_EQ(Ip({"addr", "add", "127.0.0." + std::to_string(host) + "/8", "dev", "lo"}), 0);
    DRMCreateParams params{5022, 1};
    DRMControl* module = nullptr;
    ASSERT_EQ(DRMControl_Create(&module, &params), 0) << "20 addresses are served";
    DRMControl_Release(&module);

    ASSERT_EQ(Ip({"addr", "add", "127.0.0.20/8", "dev", "lo"}), 0);
    EXPECT_EQ(DRMControl_Create(&module, &params), -1);
    EXPECT_EQ(module, nullptr);
    char reason[256];
    DRMDiagnosis_CreateFailure(5022, reason, sizeof reason);
    EXPECT_NE(std::string(reason).find("21 local IPv4 addresses"), std::string::npos) << reason;

    for (int host = 2; host <= 20; ++host) // the other tests of this program expect two addresses
        Ip({"addr", "del", "127.0.0." + std::to_string(host) + "/8", "dev", "lo"});
}

TEST(DiscoveryCommands, TheQueueHoldsTenCommandsAndStopFallsBackWhenFull) {
    // Loopback only: the module opens no socket, and without Start nothing takes the commands.
    DRMCreateParams params{5030, 1};
    DRMControl* module = nullptr;
    ASSERT_EQ(DRMControl_Create(&module, &params), 0);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(i % 2 ? DRMControl_Search(module) : DRMControl_SearchDevice(module, "00AA00000001"), 0)
            << i;
    EXPECT_EQ(DRMControl_Search(module), -2);
    EXPECT_EQ(DRMControl_SearchDevice(module, "00AA00000001"), -2);
    EXPECT_EQ(DRMControl_Stop(module), -2);
    EXPECT_EQ(DRMControl_Release(&module), 0);
    EXPECT_EQ(module, nullptr);

    struct {
        const char* what;
        int32_t result;
    } nullHandle[] = {
        {"Search", DRMControl_Search(nullptr)},
        {"SearchDevice", DRMControl_SearchDevice(nullptr, "00AA00000001")},
        {"Start", DRMControl_Start(nullptr)},
        {"Stop", DRMControl_Stop(nullptr)},
        {"SetCallback", DRMControl_SetCallback(nullptr, nullptr, nullptr)},
    };
    for (const auto& c : nullHandle)
        EXPECT_EQ(c.result, -1) << c.what;
}

} // namespace

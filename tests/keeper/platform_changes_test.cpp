// The platform's network changes and ARP probe, in the test program's own network namespace
// (tests/support/private_netns_environment.cpp) on a veth pair it builds itself.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <net/if.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/os_result.h"
#include "lab/labkit/lab_env.h"
#include "platform/arp_probe.h"
#include "platform/network_changes.h"

namespace {

// inet_pton writes network byte order, as s_addr holds it. Its result is not checked, so text it
// cannot parse leaves the value at 0.
uint32_t Ip(const char* text) {
    in_addr value{};
    inet_pton(AF_INET, text, &value);
    return value.s_addr;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// pc0 10.80.0.1/24 <-> pc1 10.80.0.2/24, both in this namespace; pc1 answers ARP for its own address
// although the asker's address is local too (accept_local).
class PlatformChanges : public testing::Test {
  protected:
    // The pair is built once for the whole suite. Every command must exit 0, so a pair left over
    // from an earlier run fails the first command.
    static void SetUpTestSuite() {
        for (const char* command :
             {"ip link add pc0 type veth peer name pc1", "ip link set pc0 up", "ip link set pc1 up",
              "ip addr add 10.80.0.1/24 dev pc0", "ip addr add 10.80.0.2/24 dev pc1",
              "sysctl -qw net.ipv4.conf.pc1.accept_local=1", "sysctl -qw net.ipv4.conf.all.accept_local=1"})
            ASSERT_EQ(std::system(command), 0) << command;
    }
    // if_nametoindex returns 0 when no interface has this name.
    uint32_t Index(const char* name) { return if_nametoindex(name); }
};

TEST_F(PlatformChanges, AliasAddressIsAddedUnderItsLabelCountedAndDeletedExactly) {
    const uint32_t alias = Ip("169.254.12.34"), mask = Ip("255.255.0.0");
    uint32_t before = 0, after = 0, context = 0;
    // The first argument is a limit. A limit one below the present count gives PLATFORM_E_TOO_MANY
    // further down, so this test also needs at most 20 addresses in the namespace.
    ASSERT_EQ(Platform_CountInterfaceAddresses(20, &before), 0);
    ASSERT_EQ(Platform_AddIPv4Address(Index("pc0"), alias, mask, &context), 0);
    // The context handed back is pc0's interface index. The delete takes this context, not the
    // index.
    EXPECT_EQ(context, Index("pc0"));
    // The check needs the label pc0:ll as well as the address and its computed broadcast.
    EXPECT_TRUE(Contains(lab::CommandOutput("ip -o -4 addr show dev pc0"),
                         "169.254.12.34/16 brd 169.254.255.255 scope global pc0:ll"));
    ASSERT_EQ(Platform_CountInterfaceAddresses(20, &after), 0);
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(Platform_CountInterfaceAddresses(after - 1, &after), PLATFORM_E_TOO_MANY);

    // Adding an identical address on the same interface is refused with PLATFORM_E_EXISTS.
    EXPECT_EQ(Platform_AddIPv4Address(Index("pc0"), alias, mask, &context), PLATFORM_E_EXISTS);
    // Deleting exactly: the same address on the other interface stays.
    uint32_t otherContext = 0;
    // The same address and mask on pc1 make the delete below prove that it matches the interface
    // as well, not only the address.
    ASSERT_EQ(Platform_AddIPv4Address(Index("pc1"), alias, mask, &otherContext), 0);
    EXPECT_EQ(Platform_DeleteIPv4Address(context, alias, mask), 0);
    EXPECT_FALSE(Contains(lab::CommandOutput("ip -o -4 addr show dev pc0"), "169.254.12.34"));
    EXPECT_TRUE(Contains(lab::CommandOutput("ip -o -4 addr show dev pc1"), "169.254.12.34"));
    EXPECT_EQ(Platform_DeleteIPv4Address(context, alias, mask), PLATFORM_E_NOT_FOUND);
    EXPECT_EQ(Platform_DeleteIPv4Address(otherContext, alias, mask), 0);

    // 999 is taken to be an index that no interface has here.
    EXPECT_EQ(Platform_AddIPv4Address(999, alias, mask, &context), PLATFORM_E_NO_DEVICE);
    EXPECT_EQ(Platform_AddIPv4Address(Index("pc0"), alias, Ip("255.0.255.0"), &context), OS_E_BAD_ARGUMENT);
}

TEST_F(PlatformChanges, StaticNeighbourAndHostRouteThroughIt) {
    const uint8_t broadcast[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint32_t context = 0;
    ASSERT_EQ(Platform_AddIPv4Address(Index("pc0"), Ip("169.254.1.2"), Ip("255.255.0.0"), &context), 0);
    ASSERT_EQ(Platform_AddStaticNeighbour(Index("pc0"), Ip("169.254.0.0"), broadcast, 6), 0);
    EXPECT_TRUE(Contains(lab::CommandOutput("ip -4 neigh show dev pc0"),
                         "169.254.0.0 lladdr ff:ff:ff:ff:ff:ff PERMANENT"));

    // The first direct route of the table serves as the template for the host route.
    PlatformRouteRow* rows = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(Platform_GetRouteTable(&rows, &count), 0);
    const PlatformRouteRow* direct = nullptr;
    // The loop stops at the first PLATFORM_ROUTE_DIRECT row. The veth subnets built for the suite
    // give at least one such row.
    for (uint32_t i = 0; i < count && !direct; ++i)
        direct = rows[i].type == PLATFORM_ROUTE_DIRECT ? &rows[i] : nullptr;
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->nextHop, 0u);
    // The row is copied before the table is freed, because rows no longer points at the table
    // afterwards. The free also sets rows to null.
    PlatformRouteRow host = *direct;
    Platform_FreeRouteTable(&rows);
    EXPECT_EQ(rows, nullptr);
    host.destination = Ip("192.168.0.99");
    host.mask = 0xFFFFFFFFu;
    host.nextHop = Ip("169.254.0.0");
    host.interfaceIndex = Index("pc0");
    ASSERT_EQ(Platform_AddRoute(&host), 0);
    EXPECT_EQ(Platform_AddRoute(&host), PLATFORM_E_EXISTS);
    EXPECT_TRUE(Contains(lab::CommandOutput("ip -4 route show 192.168.0.99"),
                         "192.168.0.99 via 169.254.0.0 dev pc0"));

    // The delete is expected to find the route with metric 0, whatever metric the template row
    // carried when it was added.
    host.metric = 0;
    EXPECT_EQ(Platform_DeleteRoute(&host), 0);
    EXPECT_EQ(Platform_DeleteRoute(&host), PLATFORM_E_NOT_FOUND);
    EXPECT_EQ(Platform_DeleteNeighbour(Index("pc0"), Ip("169.254.0.0")), 0);
    EXPECT_EQ(Platform_DeleteNeighbour(Index("pc0"), Ip("169.254.0.0")), PLATFORM_E_NOT_FOUND);
    // Empty output shows that the kernel has no route left for this host.
    EXPECT_EQ(lab::CommandOutput("ip -4 route show 192.168.0.99"), "");
    EXPECT_FALSE(Contains(lab::CommandOutput("ip -4 neigh show dev pc0"), "169.254.0.0"));
    EXPECT_EQ(Platform_DeleteIPv4Address(context, Ip("169.254.1.2"), Ip("255.255.0.0")), 0);
}

TEST_F(PlatformChanges, ArpProbeSeesAnAnswerAndWaitsOutSilence) {
    uint32_t answered = 9;
    ASSERT_EQ(Platform_ProbeArp(Index("pc0"), Ip("10.80.0.1"), Ip("10.80.0.2"), 1000, &answered), 0);
    EXPECT_EQ(answered, 1u);

    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Platform_ProbeArp(Index("pc0"), Ip("10.80.0.1"), Ip("10.80.0.77"), 300, &answered), 0);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(answered, 0u);
    EXPECT_GE(waited, std::chrono::milliseconds(290));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));

    EXPECT_EQ(Platform_ProbeArp(999, Ip("10.80.0.1"), Ip("10.80.0.2"), 100, &answered), PLATFORM_E_NO_DEVICE);
    // Loopback carries no ARP, so the probe reports PLATFORM_E_UNSUPPORTED rather than a timeout.
    EXPECT_EQ(Platform_ProbeArp(Index("lo"), Ip("127.0.0.1"), Ip("127.0.0.2"), 100, &answered),
              PLATFORM_E_UNSUPPORTED);
}

// Runs `operation` in a child process that has dropped CAP_NET_ADMIN and CAP_NET_RAW; its result.
int32_t WithoutNetworkCapabilities(const std::function<int32_t()>& operation) {
    // The pipe carries the child's int32_t result back to the parent, because the child's memory
    // is its own after fork.
    int pipeEnds[2];
    // If the pipe cannot be made, 0 is returned without forking.
    if (pipe(pipeEnds) != 0)
        return 0;
    const pid_t child = fork();
    if (child == 0) {
        // A version 3 header with pid 0 names the calling process. Version 3 uses two data structs
        // to cover 64 capability bits.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        syscall(SYS_capget, &header, data);
        // CAP_NET_ADMIN and CAP_NET_RAW are both below 32, so their bits lie in data[0]. Only the
        // effective set is cleared.
        for (int capability : {CAP_NET_ADMIN, CAP_NET_RAW})
            data[0].effective &= ~(1u << capability);
        int32_t result = 0;
        // If capset fails, the operation is not run and 0 is written back.
        if (syscall(SYS_capset, &header, data) == 0)
            result = operation();
        (void)!write(pipeEnds[1], &result, sizeof result);
        // _exit ends the child without running the exit handlers or static destructors of the
        // parent's copied state.
        _exit(0);
    }
    int32_t result = 0;
    (void)!read(pipeEnds[0], &result, sizeof result);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    // Reaping the child keeps each of the seven runs from leaving a zombie.
    waitpid(child, nullptr, 0);
    return result;
}

TEST_F(PlatformChanges, WithoutTheCapabilityEveryChangeFailsClearly) {
    const uint8_t broadcast[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const uint32_t pc0 = Index("pc0");
    const PlatformRouteRow host{Ip("192.168.0.99"), 0xFFFFFFFFu, 0, pc0, PLATFORM_ROUTE_DIRECT, 0};
    // Each operation runs in its own child, so an operation that succeeded by mistake still leaves
    // this process's capabilities in place for the next one.
    const std::vector<std::pair<const char*, std::function<int32_t()>>> operations = {
        {"add address",
         [&] {
             uint32_t c;
             return Platform_AddIPv4Address(pc0, Ip("169.254.9.9"), Ip("255.255.0.0"), &c);
         }},
        {"delete address",
         [&] { return Platform_DeleteIPv4Address(pc0, Ip("10.80.0.1"), Ip("255.255.255.0")); }},
        {"add neighbour", [&] { return Platform_AddStaticNeighbour(pc0, Ip("169.254.0.0"), broadcast, 6); }},
        {"delete neighbour", [&] { return Platform_DeleteNeighbour(pc0, Ip("10.80.0.2")); }},
        {"add route", [&] { return Platform_AddRoute(&host); }},
        {"delete route", [&] { return Platform_DeleteRoute(&host); }},
        {"ARP probe",
         [&] {
             uint32_t a;
             return Platform_ProbeArp(pc0, Ip("10.80.0.1"), Ip("10.80.0.2"), 100, &a);
         }},
    };
    // Each failure message names the operation, because all seven share one expectation.
    for (const auto& operation : operations)
        EXPECT_EQ(WithoutNetworkCapabilities(operation.second), PLATFORM_E_NOT_PERMITTED) << operation.first;
    // Nothing changed: the address the refused delete named is still there.
    EXPECT_TRUE(Contains(lab::CommandOutput("ip -o -4 addr show dev pc0"), "10.80.0.1/24"));
    // The not-permitted result has text of its own, not the fallback text.
    EXPECT_STRNE(PlatformResult_Text(PLATFORM_E_NOT_PERMITTED), "unknown result");
}

} // namespace

// The echo probe on loopback of a private namespace, through a raw socket and through the ping socket a
// process without CAP_NET_RAW falls back to.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <netinet/in.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "netenv/net_utility.h"
#include "tests/netenv/private_namespace_test.h"

namespace netenv_test {
namespace {

constexpr int32_t kChildFailed = 0x7FFFFFFF;

bool DropNetRawCapability() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    const uint32_t bit = 1u << (CAP_NET_RAW % 32);
    data[CAP_NET_RAW / 32].effective &= ~bit;
    data[CAP_NET_RAW / 32].permitted &= ~bit;
    return syscall(SYS_capset, &header, data) == 0;
}

bool SetPingGroupRange(const char* range) {
    FILE* file = std::fopen("/proc/sys/net/ipv4/ping_group_range", "w");
    if (!file)
        return false;
    const bool written = std::fputs(range, file) >= 0;
    return std::fclose(file) == 0 && written;
}

// Runs `probe` in a forked child that has its own private namespace, the given ping group range and no
// CAP_NET_RAW, and returns its result (kChildFailed when the child could not be set up).
int32_t ProbeWithoutRawSockets(const char* pingGroupRange, const std::function<int32_t()>& probe) {
    int channel[2];
    if (pipe(channel) != 0)
        return kChildFailed;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string error;
        int32_t result = kChildFailed;
        if (lab::EnterPrivateNetworkNamespace(&error) && SetPingGroupRange(pingGroupRange) &&
            DropNetRawCapability())
            result = probe();
        (void)!write(channel[1], &result, sizeof result);
        _exit(0);
    }
    close(channel[1]);
    int32_t result = kChildFailed;
    if (child < 0 || read(channel[0], &result, sizeof result) != sizeof result)
        result = kChildFailed;
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return result;
}

using NetUtilityEchoProbe = PrivateNamespaceTest;

TEST_F(NetUtilityEchoProbe, RawSocketSeesLoopbackAnswer) {
    EXPECT_EQ(NetUtility_EchoProbe(3000, "127.0.0.1", NETUTILITY_ECHO_UNTIL_ANSWER), 0);
    EXPECT_EQ(NetUtility_IsAlive(htonl(INADDR_LOOPBACK)), 0);
    // A target that keeps answering never lets mode 1 see silence.
    EXPECT_EQ(NetUtility_EchoProbe(2500, "127.0.0.1", NETUTILITY_ECHO_UNTIL_SILENT),
              NETUTILITY_E_ECHO_TIMEOUT);
}

TEST_F(NetUtilityEchoProbe, SendErrorEndsBothModes) {
    // The private namespace has no route beyond loopback, so the send itself fails.
    EXPECT_EQ(NetUtility_EchoProbe(3000, "192.0.2.1", NETUTILITY_ECHO_UNTIL_ANSWER), NETUTILITY_E_ECHO_ENDED);
    EXPECT_EQ(NetUtility_EchoProbe(3000, "192.0.2.1", NETUTILITY_ECHO_UNTIL_SILENT), NETUTILITY_E_ECHO_ENDED);
}

TEST_F(NetUtilityEchoProbe, RefusesBadArguments) {
    EXPECT_EQ(NetUtility_EchoProbe(1000, nullptr, 0), NETUTILITY_E_BAD_ARGUMENT);
    EXPECT_EQ(NetUtility_EchoProbe(1000, "1.2.3", 0), NETUTILITY_E_BAD_ARGUMENT);
    EXPECT_EQ(NetUtility_EchoProbe(1000, "127.0.0.1", 2), NETUTILITY_E_BAD_ARGUMENT);
}

TEST(NetUtilityEchoProbeWithoutRawSockets, FallsBackToPingSocketOrFailsSetUp) {
    struct Case {
        const char* pingGroupRange;
        uint32_t mode;
        uint32_t timeoutMs;
        int32_t result;
    };
    const Case cases[] = {
        {"0 2147483647", NETUTILITY_ECHO_UNTIL_ANSWER, 3000, 0},
        {"0 2147483647", NETUTILITY_ECHO_UNTIL_SILENT, 2500, NETUTILITY_E_ECHO_TIMEOUT},
        {"1 0", NETUTILITY_ECHO_UNTIL_ANSWER, 3000, NETUTILITY_E_NO_ICMP_SOCKET},
    };
    for (const Case& c : cases) {
        const int32_t result = ProbeWithoutRawSockets(
            c.pingGroupRange, [&c] { return NetUtility_EchoProbe(c.timeoutMs, "127.0.0.1", c.mode); });
        ASSERT_NE(result, kChildFailed)
            << "the child could not enter a namespace or drop CAP_NET_RAW (root needed)";
        EXPECT_EQ(result, c.result) << "ping group range " << c.pingGroupRange << ", mode " << c.mode;
    }
}

} // namespace
} // namespace netenv_test

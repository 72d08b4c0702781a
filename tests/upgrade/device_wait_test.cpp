// The wait through the device's restart with short injected durations: the real MAC search (inside the
// program's own network namespace) for a device that never comes back, and the echo probe stood in for; the
// program's durations scaled to a bound.
#include <cstring>
#include <vector>

#include "netenv/net_utility.h"
#include "upgrade/upgrade_context.h"
#include "upgrade_test_kit.h"

namespace upgrade_test {
namespace {

constexpr int32_t kEchoUnanswered = static_cast<int32_t>(0x80000004u);
constexpr int32_t kEchoTimedOut = static_cast<int32_t>(0x80000005u);

// A device that falls silent and never answers again; records the waits it was given.
struct GoneDevice {
    std::vector<std::pair<uint32_t, uint32_t>> probes; // mode, time-out
    static int32_t Echo(void* self, uint32_t timeoutMs, const char*, uint32_t mode) {
        static_cast<GoneDevice*>(self)->probes.emplace_back(mode, timeoutMs);
        return mode == NETUTILITY_ECHO_UNTIL_SILENT ? kEchoUnanswered : kEchoTimedOut;
    }
};

class DeviceWaitTest : public UpgradeLibTest {};

TEST_F(DeviceWaitTest, DeviceThatNeverComesBackIsNotBack) {
    RecordingDevice device;
    GoneDevice gone;
    UpgradeLibSettings settings = Settings(RecordingDevice::Transport, &device);
    settings.echoProbe = GoneDevice::Echo;
    settings.echoContext = &gone;
    settings.waits = {300, 2, 100, 400};
    ASSERT_EQ(UpgradeLib_Initial(&lib_, &settings), 0);
    std::strcpy(lib_->device.address, "127.0.0.1");
    EXPECT_EQ(upgrade::WaitForDevice(*lib_, "0002D1000001"), UPGRADE_E_NOT_BACK);
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{NETUTILITY_ECHO_UNTIL_SILENT, 300},
                                                                  {NETUTILITY_ECHO_UNTIL_ANSWER, 400}};
    EXPECT_EQ(gone.probes, expected);
    EXPECT_TRUE(progress_.Has(UPGRADE_STEP_REBOOT));
    EXPECT_TRUE(progress_.Has(UPGRADE_STEP_REBOOTING));
    EXPECT_FALSE(progress_.Has(UPGRADE_STEP_BACK));
}

uint64_t TotalMs(const UpgradeWaits& waits) {
    return uint64_t{waits.downEchoMs} + uint64_t{waits.searchCount} * waits.searchWaitMs + waits.upEchoMs;
}

// A bound of the program's own whole wait gives its durations; other bounds are kept to a millisecond's
// rounding per part, with every phase still there and the searches at their 5 s while the share holds one.
TEST(WaitsWithinTest, ScaledWaitsKeepToTheBoundAndToEveryPhase) {
    UpgradeWaits program;
    UpgradeLib_DefaultWaits(&program);
    UpgradeWaits within{};
    UpgradeLib_WaitsWithin(static_cast<uint32_t>(TotalMs(program)), &within);
    EXPECT_EQ(std::memcmp(&within, &program, sizeof within), 0);

    for (const uint32_t boundMs : {600000u, 30000u, 10000u}) {
        UpgradeLib_WaitsWithin(boundMs, &within);
        EXPECT_LE(TotalMs(within), boundMs) << boundMs;
        EXPECT_GE(TotalMs(within) + within.searchCount + 2, boundMs) << boundMs;
        EXPECT_GT(within.downEchoMs, 0u) << boundMs;
        EXPECT_GT(within.upEchoMs, 0u) << boundMs;
        EXPECT_GE(within.searchCount, 1u) << boundMs;
        EXPECT_TRUE(within.searchCount == 1 || within.searchWaitMs >= program.searchWaitMs) << boundMs;
        EXPECT_LT(within.searchWaitMs, 2 * program.searchWaitMs) << boundMs;
    }
}

} // namespace
} // namespace upgrade_test

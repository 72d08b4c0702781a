// The wait through the device's restart with short injected durations: the real MAC search (inside the
// program's own network namespace) for a device that never comes back, and the echo probe stood in for.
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

} // namespace
} // namespace upgrade_test

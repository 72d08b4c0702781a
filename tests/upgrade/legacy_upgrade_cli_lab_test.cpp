// setrova-cli upgrade against one simulated legacy device (lab/fixtures/legacy-family1.params): the keeper
// logs in through the legacy adapter, the upgrade finds the device legacy by its configuration text, and the
// device comes back from its restart with the new version.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "lab/labkit/device_lab.h"
#include "lab/labkit/firmware_fixtures.h"
#include "tests/support/lab_current.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using namespace std::chrono_literals;

constexpr char kPassword[] = "legacy-cli-secret";
constexpr char kMac[] = "0002D1001611";
constexpr char kAddress[] = "10.61.22.11";
constexpr char kOldVersion[] = "QN7120-LAB-0100";
constexpr char kNewVersion[] = "QN7120-LAB-0200";
// The device stays down 1.5 s and is found by the first MAC search; the bound keeps a lost device short.
constexpr char kBackWithinSeconds[] = "20";

TEST(LegacyUpgradeCliLab, OneLegacyDeviceComesBackWithTheNewVersion) {
    ScopedTempDir dir("legacy-upgrade-cli");
    lab::DeviceSimulator::Options options;
    options.deviceLines.push_back(std::string("mac=") + kMac + " name=" + kOldVersion + " model=QN7120 address=" +
                                  kAddress + " auth=basic password=" + kPassword +
                                  " ftp reboot-ms=1500 params=" + lab::FixturePath("legacy-family1.params"));
    std::string error;
    const std::unique_ptr<lab::DeviceSimulator> simulator =
        lab::DeviceSimulator::Start(lab::Current(), lab::Current().nsDev1, options, &error);
    ASSERT_NE(simulator, nullptr) << error;

    const std::string passwordFile = dir.path() + "/password";
    std::ofstream(passwordFile) << kPassword << "\n";
    devsim::FirmwareRecipe recipe;
    recipe.kind = devsim::FirmwareKind::kRawMarker;
    recipe.version = kNewVersion;
    const std::string firmware = lab::MakeFirmwareFile(dir.path(), "QN7120-LAB-0200.bin", recipe);
    const ScopedEnv stateHome("XDG_STATE_HOME", dir.path() + "/state");

    const ProgramRun run = RunProgram({SETROVA_CLI_PATH, "upgrade", "--mac", kMac, "--firmware", firmware, "--yes",
                                       "--password-file", passwordFile, "--back-within", kBackWithinSeconds},
                                      90s);
    ASSERT_FALSE(run.timedOut) << run.err;
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    std::string version;
    EXPECT_TRUE(simulator->Param(kMac, "system_info_firmwareversion", &version));
    EXPECT_EQ(version, kNewVersion);
    std::string address;
    EXPECT_TRUE(simulator->Param(kMac, "network_ipaddress", &address));
    EXPECT_EQ(address, kAddress);
}

} // namespace

// setrova-cli upgrade against one simulated legacy device of each family (lab/fixtures/legacy-family1 to 4):
// the keeper logs in through the legacy adapter, the upgrade finds the device legacy by its configuration
// text, and the device comes back from its restart with the new version at its own address.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "lab/labkit/device_lab.h"
#include "lab/labkit/firmware_fixtures.h"
#include "tests/support/lab_current.h"
#include "tests/support/legacy_lab_device.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using namespace std::chrono_literals;

constexpr char kPassword[] = "legacy-cli-secret";
// The devices stay down 1.5 s and are found by the first MAC search; the bound keeps a lost device short.
constexpr char kBackWithinSeconds[] = "20";

struct LegacyCase : LegacyLabDevice {
    const char* oldVersion;
    const char* newVersion;
    devsim::FirmwareKind kind;
    const char* firmwareName;
};

const LegacyCase kCases[] = {
    {{1, "QN7120", "legacy-family1.params", "0002D1001611", "10.61.22.11", "basic"},
     "QN7120-LAB-0100",
     "QN7120-LAB-0200",
     devsim::FirmwareKind::kRawMarker,
     "QN7120-LAB-0200.bin"},
    {{2, "QN6130", "legacy-family2.params", "0002D1001612", "10.61.22.12", "basic"},
     "QN6130-LAB-0100",
     "QN6130-LAB-0200",
     devsim::FirmwareKind::kPackage0,
     "QN6130-LAB-0200.pkg"},
    {{3, "QN3140", "legacy-family3.params", "0002D1001613", "10.61.22.13", "digest"},
     "QN3140-LAB-0100",
     "QN3140-LAB-0200",
     devsim::FirmwareKind::kRawMarker,
     "flashall-QN3140.bin"},
    {{4, "QN2150", "legacy-family4.params", "0002D1001614", "10.61.22.14", "basic"},
     "QN2150-LAB-0100",
     "QN2150-LAB-0200",
     devsim::FirmwareKind::kPackage0,
     "QN2150-LAB-0200.pkg"},
};

TEST(LegacyUpgradeCliLab, EachLegacyFamilyComesBackWithTheNewVersion) {
    ScopedTempDir dir("legacy-upgrade-cli");
    lab::DeviceSimulator::Options options;
    for (const LegacyCase& c : kCases)
        options.deviceLines.push_back(
            LegacyDeviceLine(c, kPassword, std::string("name=") + c.oldVersion + " model=" + c.model));
    std::string error;
    const std::unique_ptr<lab::DeviceSimulator> simulator =
        lab::DeviceSimulator::Start(lab::Current(), lab::Current().nsDev1, options, &error);
    ASSERT_NE(simulator, nullptr) << error;

    const std::string passwordFile = dir.path() + "/password";
    std::ofstream(passwordFile) << kPassword << "\n";
    const ScopedEnv stateHome("XDG_STATE_HOME", dir.path() + "/state");

    for (const LegacyCase& c : kCases) {
        SCOPED_TRACE(std::string("family ") + std::to_string(c.family));
        devsim::FirmwareRecipe recipe;
        recipe.kind = c.kind;
        recipe.version = c.newVersion;
        const std::string firmware = lab::MakeFirmwareFile(dir.path(), c.firmwareName, recipe);

        const ProgramRun run =
            RunProgram({SETROVA_CLI_PATH, "upgrade", "--mac", c.mac, "--firmware", firmware, "--yes",
                        "--password-file", passwordFile, "--back-within", kBackWithinSeconds},
                       90s);
        ASSERT_FALSE(run.timedOut) << run.err;
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        std::string version;
        EXPECT_TRUE(simulator->Param(c.mac, "system_info_firmwareversion", &version));
        EXPECT_EQ(version, c.newVersion);
        std::string address;
        EXPECT_TRUE(simulator->Param(c.mac, "network_ipaddress", &address));
        EXPECT_EQ(address, c.address);
    }
}

} // namespace

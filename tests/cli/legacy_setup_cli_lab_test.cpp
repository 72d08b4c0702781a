// setrova-cli info and setup on a simulated legacy device (setrova-devsim device in dev1, family 3,
// config.ini as its settings), with the keeper's own waits: info prints what the load read through the
// legacy name table, and an applied setup (host name, a fixed address, the root password) leaves the device
// holding the new values after its reboot, where info finds it again with the new password.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lab/labkit/device_lab.h"
#include "tests/support/lab_current.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using namespace std::chrono_literals;

constexpr char kMac[] = "00AA21000020";
constexpr char kAddress[] = "10.61.21.20";
constexpr char kMovedTo[] = "10.61.21.21";
constexpr char kFactoryPassword[] = "legacy-pw";
constexpr char kNewPassword[] = "New-root.pw3";
constexpr auto kRunLimit = 400s; // beyond the keeper's own reboot wait
constexpr auto kEventBudget = 15s;

class LegacySetupCli : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        const lab::LabEnvironment& lab = lab::Current();
        lab::DeviceSimulator::Options options;
        options.deviceLines.push_back(std::string("mac=") + kMac + " address=" + kAddress +
                                      " auth=digest password=" + kFactoryPassword +
                                      " ftp reboot-ms=1500 params=" + lab::FixturePath("legacy-family3.params"));
        std::string error;
        simulator_ = lab::DeviceSimulator::Start(lab, lab.nsDev1, options, &error).release();
        ASSERT_NE(simulator_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete simulator_;
        simulator_ = nullptr;
    }

    ProgramRun Cli(const std::string& command, const std::string& password, std::vector<std::string> args,
                   const std::string& input = "") {
        const std::string file = dir_.path() + "/password";
        std::ofstream(file) << password << "\n";
        std::vector<std::string> argv = {SETROVA_CLI_PATH, command, "--mac", kMac, "--password-file", file};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, kRunLimit, input);
    }

    static std::string Param(const std::string& name) {
        std::string value;
        EXPECT_TRUE(simulator_->Param(kMac, name, &value)) << name;
        return value;
    }

    static lab::DeviceSimulator* simulator_;
    ScopedTempDir dir_{"legacy-setup-cli"};
};

lab::DeviceSimulator* LegacySetupCli::simulator_ = nullptr;

void ExpectContainsAll(const std::string& text, const std::vector<std::string>& parts) {
    for (const std::string& part : parts)
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST_F(LegacySetupCli, InfoAndAnAppliedSetupOnALegacyDevice) {
    ProgramRun info = Cli("info", kFactoryPassword, {"--json"});
    ASSERT_EQ(info.status, 0) << info.out << info.err;
    ExpectContainsAll(info.out, {"\"model\": \"QN3140\"", std::string("\"ip\": \"") + kAddress + "\"",
                                 "\"host_name\": \"Legacy-3\"", "\"parameter_model\": false"});

    const size_t mark = simulator_->EventCount();
    const ProgramRun run = Cli("setup", kFactoryPassword,
                               {"--set", "host_name=Porch", "--set", std::string("ip_address=") + kMovedTo,
                                "--secret", "root_password=-", "--json"},
                               std::string(kNewPassword) + "\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ExpectContainsAll(run.out, {"\"applied\": true", std::string("\"ip\": \"") + kMovedTo + "\""});
    EXPECT_TRUE(simulator_->WaitForEvent(kMac, "reboot", mark, kEventBudget));
    lab::DeviceSimulator::Event up;
    ASSERT_TRUE(simulator_->WaitForEvent(kMac, "up", mark, kEventBudget, &up));
    EXPECT_EQ(up.address, kMovedTo);
    EXPECT_EQ(Param("system_hostname"), "Porch");
    EXPECT_EQ(Param("network_ipaddress"), kMovedTo);
    std::stringstream config;
    config << std::ifstream(simulator_->FtpRoot(kMac) + "/config.ini").rdbuf();
    ExpectContainsAll(config.str(), {"<host name>\nPorch\n", std::string("<ip address>\n") + kMovedTo + "\n",
                                     std::string("<user password>\n(0)") + kNewPassword + "\n"});

    info = Cli("info", kNewPassword, {"--json"});
    ASSERT_EQ(info.status, 0) << info.out << info.err;
    ExpectContainsAll(info.out, {std::string("\"ip\": \"") + kMovedTo + "\"", "\"host_name\": \"Porch\""});
}

} // namespace

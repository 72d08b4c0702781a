// setrova-cli info and setup on simulated legacy devices, one of each family (setrova-devsim devices in
// dev1, config.ini as their settings), with the keeper's own waits: info prints what the load read through
// the legacy name table, and an applied setup (host name, a fixed address, the root password) leaves each
// device holding the new values after its reboot, where info finds it again with the new password.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lab/labkit/device_lab.h"
#include "tests/support/lab_current.h"
#include "tests/support/legacy_lab_device.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using namespace std::chrono_literals;

// The password every simulated device starts with; the setup in the test replaces it with
// kNewPassword.
constexpr char kFactoryPassword[] = "legacy-pw";
constexpr char kNewPassword[] = "New-root.pw3";
// kRunLimit bounds each CLI run, kEventBudget each wait for one simulator event.
constexpr auto kRunLimit = 400s; // beyond the keeper's own reboot wait
constexpr auto kEventBudget = 15s;

// One legacy device: the lab device fields used below (family, model, MAC, starting address) plus
// the address the setup moves it to.
struct LegacyCase : LegacyLabDevice {
    const char* movedTo;
};

// One device per family 1 to 4, each with its own MAC and starting address, and a target address
// ten above the starting one.
const LegacyCase kCases[] = {
    {{1, "QN7120", "legacy-family1.params", "00AA21000020", "10.61.21.20", "basic"}, "10.61.21.30"},
    {{2, "QN6130", "legacy-family2.params", "00AA21000021", "10.61.21.21", "basic"}, "10.61.21.31"},
    {{3, "QN3140", "legacy-family3.params", "00AA21000022", "10.61.21.22", "digest"}, "10.61.21.32"},
    {{4, "QN2150", "legacy-family4.params", "00AA21000023", "10.61.21.23", "basic"}, "10.61.21.33"},
};

class LegacySetupCli : public testing::Test {
  protected:
    // One simulator serves the whole suite in dev1, with a device line per case, all on the
    // factory password; it is kept as a raw pointer released by TearDownTestSuite.
    static void SetUpTestSuite() {
        const lab::LabEnvironment& lab = lab::Current();
        lab::DeviceSimulator::Options options;
        for (const LegacyCase& c : kCases)
            options.deviceLines.push_back(LegacyDeviceLine(c, kFactoryPassword));
        std::string error;
        simulator_ = lab::DeviceSimulator::Start(lab, lab.nsDev1, options, &error).release();
        ASSERT_NE(simulator_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete simulator_;
        simulator_ = nullptr;
    }

    // Writes the password to a file in the test's folder, overwriting it on each call, and runs
    // the command on the device picked by MAC; input goes to the program's standard input.
    ProgramRun Cli(const LegacyCase& c, const std::string& command, const std::string& password,
                   std::vector<std::string> args, const std::string& input = "") {
        const std::string file = dir_.path() + "/password";
        std::ofstream(file) << password << "\n";
        std::vector<std::string> argv = {SETROVA_CLI_PATH, command, "--mac", c.mac, "--password-file", file};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, kRunLimit, input);
    }

    // Reads a value straight from the simulator; a missing parameter fails the test and yields an
    // empty string.
    static std::string Param(const LegacyCase& c, const std::string& name) {
        std::string value;
        EXPECT_TRUE(simulator_->Param(c.mac, name, &value)) << name;
        return value;
    }

    static lab::DeviceSimulator* simulator_;
    // dir_ is declared before stateVariable_, so members are built in that order and the folder
    // exists when its path is read for the variable.
    ScopedTempDir dir_{"legacy-setup-cli"};
    // The capability cache (Data.xml) goes to a state folder of the test's own.
    ScopedEnv stateVariable_{"XDG_STATE_HOME", dir_.path()};
};

lab::DeviceSimulator* LegacySetupCli::simulator_ = nullptr;

// Checks each part on its own, so a failure names the missing part and shows the whole text.
void ExpectContainsAll(const std::string& text, const std::vector<std::string>& parts) {
    for (const std::string& part : parts)
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

// For each family in turn: info on the factory password, then a setup of host name, address and
// root password, then the reboot, the stored values, config.ini and info on the new password.
TEST_F(LegacySetupCli, InfoAndAnAppliedSetupOnEachLegacyFamily) {
    for (const LegacyCase& c : kCases) {
        SCOPED_TRACE(std::string("family ") + std::to_string(c.family));
        const std::string hostName = std::string("Porch-") + std::to_string(c.family);
        // Before setup the device reports its starting address, the host name "Legacy-<family>"
        // and "parameter_model": false.
        ProgramRun info = Cli(c, "info", kFactoryPassword, {"--json"});
        ASSERT_EQ(info.status, 0) << info.out << info.err;
        ExpectContainsAll(info.out, {std::string("\"model\": \"") + c.model + "\"",
                                     std::string("\"ip\": \"") + c.address + "\"",
                                     "\"host_name\": \"Legacy-" + std::to_string(c.family) + "\"",
                                     "\"parameter_model\": false"});

        // The event count before setup, so the waits below match only reboot and up events that
        // come after it.
        const size_t mark = simulator_->EventCount();
        const ProgramRun run =
            Cli(c, "setup", kFactoryPassword,
                {"--set", "host_name=" + hostName, "--set", std::string("ip_address=") + c.movedTo,
                 "--secret", "root_password=-", "--json"},
                std::string(kNewPassword) + "\n");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        ExpectContainsAll(run.out, {"\"applied\": true", std::string("\"ip\": \"") + c.movedTo + "\""});
        EXPECT_TRUE(simulator_->WaitForEvent(c.mac, "reboot", mark, kEventBudget));
        lab::DeviceSimulator::Event up;
        // The up event carries the address the device came back on, which must be the moved one.
        ASSERT_TRUE(simulator_->WaitForEvent(c.mac, "up", mark, kEventBudget, &up));
        EXPECT_EQ(up.address, c.movedTo);
        EXPECT_EQ(Param(c, "system_hostname"), hostName);
        EXPECT_EQ(Param(c, "network_ipaddress"), c.movedTo);
        std::stringstream config;
        // config.ini in the device's FTP root holds each setting as a "<name>" line followed by
        // its value, with the password written after "(0)".
        config << std::ifstream(simulator_->FtpRoot(c.mac) + "/config.ini").rdbuf();
        ExpectContainsAll(config.str(), {"<host name>\n" + hostName + "\n",
                                         std::string("<ip address>\n") + c.movedTo + "\n",
                                         std::string("<user password>\n(0)") + kNewPassword + "\n"});

        // Info must now succeed only with the new password and find the device at its moved
        // address under the new host name.
        info = Cli(c, "info", kNewPassword, {"--json"});
        ASSERT_EQ(info.status, 0) << info.out << info.err;
        ExpectContainsAll(
            info.out, {std::string("\"ip\": \"") + c.movedTo + "\"", "\"host_name\": \"" + hostName + "\""});
    }
}

} // namespace

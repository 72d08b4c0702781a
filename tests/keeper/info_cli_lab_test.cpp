// setrova-cli info against a simulated device: the loaded settings as JSON with the secrets hidden unless
// named, the password from a file tried once, and no wait for input when stdin is not a terminal.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "lab/labkit/lab_env.h"
#include "tests/support/lab_current.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

// Besides being what the simulator expects, kPassword is searched for in the output to check that
// it never appears there.
constexpr char kAddress[] = "10.61.1.30";
constexpr char kPassword[] = "info-pw";

class InfoCli : public ::testing::Test {
  protected:
    // One simulator serves the whole suite. It runs in the dev1 namespace with digest auth for
    // user root and takes its settings from the gen4 WEP fixture. release() hands it to the static
    // pointer, which TearDownTestSuite deletes.
    static void SetUpTestSuite() {
        const lab::LabEnvironment& lab = lab::Current();
        lab::HttpDeviceSimulator::Options options;
        options.deviceLines = {std::string("address=") + kAddress + " auth=digest realm=lab user=root password=" +
                               kPassword + " params=" + lab::FixturePath("gen4-q7-wep.params")};
        std::string error;
        simulator_ = lab::HttpDeviceSimulator::Start(lab, lab.nsDev1, options, &error).release();
        ASSERT_NE(simulator_, nullptr) << error;
    }
    static void TearDownTestSuite() { delete simulator_; }

    // setrova-cli info --host kAddress with the password in a file, and these further arguments.
    ProgramRun Info(const std::string& password, std::vector<std::string> args) {
        // The file is rewritten on each call inside this test's own temporary directory, so a
        // wrong password from one test cannot reach another.
        const std::string file = dir_.path() + "/password";
        std::ofstream(file) << password << "\n";
        std::vector<std::string> argv = {SETROVA_CLI_PATH, "info", "--host", kAddress, "--timeout", "5000",
                                         "--password-file", file};
        argv.insert(argv.end(), args.begin(), args.end());
        // The 120-second bound lets a run that hangs waiting for input show up as timedOut instead
        // of blocking the suite.
        return RunProgram(argv, std::chrono::seconds(120));
    }

    static lab::HttpDeviceSimulator* simulator_;
    ScopedTempDir dir_{"info-cli"};
};

lab::HttpDeviceSimulator* InfoCli::simulator_ = nullptr;

TEST_F(InfoCli, JsonHidesSecretsThatAreNotNamed) {
    ProgramRun run = Info(kPassword, {"--json", "--show-secret", "wep_key1"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Only wep_key1 is named, so its value "abc" is printed. Every other secret field shows
    // "(hidden)".
    for (const char* part : {"\"model\": \"PN6103-SETR\"", "\"generation\": 4", "\"ip\": \"10.61.1.30\"",
                             "\"ddns_host_name\": \"gate4.kavo300.example\"", "\"wireless_encryption\": \"wep\"",
                             "\"wep_key1\": \"abc\"", "\"wep_key2\": \"(hidden)\"", "\"password\": \"(hidden)\"",
                             "\"ddns_key\": \"(hidden)\"", "\"pppoe_password\": \"(hidden)\"",
                             "\"rtsp_capable\": false"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    }
    // These are secret values from the fixture and the login password. None may appear on either
    // stream, not even inside an error message.
    for (const char* secret : {kPassword, "gen4-ddns-key", "isp-secret", "key21"}) {
        EXPECT_EQ(run.out.find(secret), std::string::npos) << secret;
        EXPECT_EQ(run.err.find(secret), std::string::npos) << secret;
    }
    // The progress line goes to stderr, which keeps stdout pure JSON.
    EXPECT_NE(run.err.find("Trying to connect to the device..."), std::string::npos) << run.err;
}

TEST_F(InfoCli, NamedSecretsArePrinted) {
    ProgramRun run = Info(kPassword, {"--show-secret", "password", "--show-secret", "ddns_key"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Without --json each setting prints as "name: value" on its own line.
    EXPECT_NE(run.out.find(std::string("password: ") + kPassword + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ddns_key: gen4-ddns-key\n"), std::string::npos) << run.out;
}

// A wrong password from a file is not tried again, and nothing waits for the terminal stdin is not.
TEST_F(InfoCli, AWrongPasswordFromAFileIsTriedOnce) {
    ProgramRun run = Info("wrong", {"--json"});
    // Exit 1 without a timeout shows the wrong password ended the run after one try instead of
    // prompting again.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("login cancelled by the user"), std::string::npos) << run.err;

    // With no password file and a stdin that is not a terminal, the run fails at once with status
    // 1 instead of waiting for a password.
    ProgramRun noPassword = RunProgram({SETROVA_CLI_PATH, "info", "--host", kAddress, "--timeout", "5000"},
                                       std::chrono::seconds(120));
    EXPECT_EQ(noPassword.status, 1) << noPassword.err;
    EXPECT_NE(noPassword.err.find("stdin is not a terminal"), std::string::npos) << noPassword.err;
}

} // namespace

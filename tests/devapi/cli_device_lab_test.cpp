// setrova-cli params and command against a simulated device: the output, the password rules, and the exit
// status that carries the library's code.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "lab/labkit/lab_env.h"
#include "tests/support/lab_current.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

constexpr char kAddress[] = "10.61.1.1";
// The key under which the simulator files this device's requests and parameters.
constexpr char kDevice[] = "10.61.1.1:80";
constexpr char kPassword[] = "lab-pw";

// Runs setrova-cli with these arguments, and `input` on its standard input when given.
ProgramRun RunCli(std::vector<std::string> args, const std::optional<std::string>& input = std::nullopt) {
    // The program path goes in first as argv[0]; every run is bounded at 120 seconds.
    args.insert(args.begin(), SETROVA_CLI_PATH);
    return RunProgram(args, std::chrono::seconds(120), input);
}

// Adds the host, a 5000 timeout and the password option; passing nullptr leaves the password out,
// so a case can supply it another way or test its absence.
std::vector<std::string> WithDevice(std::vector<std::string> args, const char* password = kPassword) {
    for (const char* option : {"--host", kAddress, "--timeout", "5000"})
        args.push_back(option);
    if (password) {
        args.push_back("--password");
        args.push_back(password);
    }
    return args;
}

class CliDevice : public ::testing::Test {
  protected:
    // One simulated device serves the whole suite, with digest authentication for user root and
    // kPassword and parameters from the camera.params fixture; the pointer is released from its
    // unique_ptr into a static and deleted in TearDownTestSuite, so changes made by one test
    // remain for the later ones.
    static void SetUpTestSuite() {
        const lab::LabEnvironment& lab = lab::Current();
        lab::HttpDeviceSimulator::Options options;
        options.deviceLines = {std::string("address=") + kAddress +
                               " port=80 auth=digest realm=lab user=root password=" + kPassword +
                               " params=" + lab::FixturePath("camera.params")};
        std::string error;
        simulator_ = lab::HttpDeviceSimulator::Start(lab, lab.nsDev1, options, &error).release();
        ASSERT_NE(simulator_, nullptr) << error;
    }
    static void TearDownTestSuite() { delete simulator_; }
    static lab::HttpDeviceSimulator* simulator_;
};

lab::HttpDeviceSimulator* CliDevice::simulator_ = nullptr;

TEST_F(CliDevice, GetPrintsTheNamedValuesSecretsIncluded) {
    // Values come back in the order asked, one name=value line each; the user password's empty
    // value is printed as it is, unlike in dump.
    ProgramRun run = RunCli(WithDevice({"params", "get", "system_hostname", "network_http_port",
                                        "security_user_i0_pass", "capability_api_httpversion"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "system_hostname=Lobby camera\nnetwork_http_port=80\nsecurity_user_i0_pass=\n"
                       "capability_api_httpversion=0200b\n");
}

TEST_F(CliDevice, DumpHidesPasswordsAndKeys) {
    ProgramRun run = RunCli(WithDevice({"params", "dump"}));
    EXPECT_EQ(run.status, 0) << run.err;
    // Only these lines are looked for, not the whole output; pass entries become (hidden) while
    // other entries, the empty pppoe user included, print their values.
    for (const char* line :
         {"system_hostname=Lobby camera\n", "security_user_i0_pass=(hidden)\n",
          "network_pppoe_pass=(hidden)\n", "network_pppoe_user=\n", "capability_audio_extmic=1\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << " in\n" << run.out;
}

TEST_F(CliDevice, FailuresCarryTheLibrarysCode) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {"missing parameter", WithDevice({"params", "get", "no_such_name"}), 64 + 6, "parameter not found"},
        {"wrong password", WithDevice({"params", "get", "system_hostname"}, "wrong"), 64 + 9,
         "authentication refused"},
        {"missing CGI", WithDevice({"command", "/cgi-bin/nothing.cgi"}), 64 + 0xB,
         "the CGI does not exist on the device"},
        {"no password, stdin no terminal", WithDevice({"params", "dump"}, nullptr), 2,
         "stdin is not a terminal"},
        {"set without a value", WithDevice({"params", "set", "system_hostname"}), 2, "set takes NAME=VALUE"},
        {"no host", {"params", "dump", "--password", "x"}, 2, "--host is required"},
    };
    // Device failures exit with 64 plus the library's code (6, 9 and 0xB here); usage errors exit
    // with 2.
    for (const auto& c : cases) {
        ProgramRun run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        // Whatever the failure, stderr must never contain the configured password.
        EXPECT_EQ(run.err.find(kPassword), std::string::npos) << "no password in a message";
    }
}

TEST_F(CliDevice, ThePasswordComesFromAFileOrStandardInputAndIsNeverShown) {
    ScopedTempDir folder("setrova-cli-password");
    const std::string rightFile = folder.path() + "/right";
    const std::string wrongFile = folder.path() + "/wrong";
    const std::string longFile = folder.path() + "/long";
    // Each file holds one line; the long one has 65 characters, one over the 64 the program
    // accepts.
    std::ofstream(rightFile) << kPassword << "\n";
    std::ofstream(wrongFile) << "wrong\n";
    std::ofstream(longFile) << std::string(65, 'p') << "\n";
    // Standard input is accepted with or without a trailing newline; a missing file reports its
    // path and the system's error text.
    const struct {
        const char* what;
        std::vector<std::string> passwordArgs;
        std::optional<std::string> input;
        int status;
        const char* message; // on stderr; nullptr for a success that prints the value
    } cases[] = {
        {"file", {"--password-file", rightFile}, std::nullopt, 0, nullptr},
        {"standard input", {"--password", "-"}, std::string(kPassword) + "\n", 0, nullptr},
        {"standard input without a line end", {"--password", "-"}, std::string(kPassword), 0, nullptr},
        {"wrong password in the file",
         {"--password-file", wrongFile},
         std::nullopt,
         64 + 9,
         "authentication refused"},
        {"missing file",
         {"--password-file", folder.path() + "/absent"},
         std::nullopt,
         2,
         "/absent: cannot be read: No such file or directory"},
        {"password too long", {"--password-file", longFile}, std::nullopt, 2, "no password of at most 64"},
        {"no value", {"--password-file"}, std::nullopt, 2, "--password-file needs a value"},
    };
    for (const auto& c : cases) {
        // Starts from the device options without a password, then appends this case's own password
        // options.
        std::vector<std::string> args = WithDevice({"params", "get", "system_hostname"}, nullptr);
        args.insert(args.end(), c.passwordArgs.begin(), c.passwordArgs.end());
        const ProgramRun run = RunCli(args, c.input);
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
        if (c.message)
            EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        else
            EXPECT_EQ(run.out, "system_hostname=Lobby camera\n") << c.what;
        // Both streams are searched in every case, the successful ones included.
        for (const std::string& output : {run.out, run.err})
            EXPECT_EQ(output.find(kPassword), std::string::npos) << c.what << ": the password was shown";
    }
}

TEST_F(CliDevice, TheHelpRecommendsAFileOrStandardInputForThePassword) {
    const ProgramRun run = RunCli({"params", "--help"});
    EXPECT_EQ(run.status, 0);
    // The help must list all three password forms.
    for (const char* option : {"--password-file FILE", "--password -", "--password PASS"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option << " in\n" << run.out;
    EXPECT_NE(run.out.find("(recommended)"), std::string::npos) << run.out;
}

TEST_F(CliDevice, CommandPrintsTheReply) {
    ProgramRun run = RunCli(WithDevice({"command", "/cgi-bin/admin/getparam.cgi?system_hostname"}));
    EXPECT_EQ(run.status, 0) << run.err;
    // The reply is printed raw, with the device's quoting and CR LF kept.
    EXPECT_EQ(run.out, "system_hostname='Lobby camera'\r\n");
}

// Last: it changes the device.
TEST_F(CliDevice, ZZSetSendsEveryChangeInOneUpdateAndTheDeviceReboots) {
    ProgramRun run =
        RunCli(WithDevice({"params", "set", "system_hostname=Front door", "network_pppoe_user=a&b"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("reboots"), std::string::npos) << run.err;
    // Requests for this device in arrival order; the second to last carries both changes in one
    // body, percent-escaped, followed by the reset.
    const auto requests = simulator_->Requests(kDevice);
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2].data,
              "system_hostname=Front%20door&network_pppoe_user=a%26b&&system_reset=1");
    std::string value;
    // Reading back through the simulator shows the escaped values were decoded on the device side.
    ASSERT_TRUE(simulator_->Param(kDevice, "system_hostname", &value));
    EXPECT_EQ(value, "Front door");
    ASSERT_TRUE(simulator_->Param(kDevice, "network_pppoe_user", &value));
    EXPECT_EQ(value, "a&b");
    // A name the device lacks is refused before anything is sent.
    run = RunCli(WithDevice({"params", "set", "made_up_name=1"}));
    // 64 + 6 is the same code as a missing name in get, and the simulator holds no such parameter
    // afterward.
    EXPECT_EQ(run.status, 64 + 6) << run.err;
    EXPECT_FALSE(simulator_->Param(kDevice, "made_up_name", &value));
}

} // namespace

// setrova-cli params and command against a simulated device: the output, the password rules, and the exit
// status that carries the library's code.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lab/labkit/lab_env.h"

namespace {

constexpr char kAddress[] = "10.61.1.1";
constexpr char kDevice[] = "10.61.1.1:80";
constexpr char kPassword[] = "lab-pw";

struct CliRun {
    int status;
    std::string out, err;
};

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
}

// Runs setrova-cli with these arguments (no shell), stdin from /dev/null, and collects both outputs.
CliRun RunCli(std::vector<std::string> args) {
    int out[2], err[2];
    if (pipe(out) || pipe(err))
        return {-1, "", "pipe"};
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        std::vector<char*> argv = {const_cast<char*>(SETROVA_CLI_PATH)};
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    // The error output is small; reading stdout first cannot block the child on a full stderr pipe.
    CliRun run{-1, ReadAll(out[0]), ReadAll(err[0])};
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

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
    static void SetUpTestSuite() {
        std::string error;
        lab::LabEnvironment lab;
        ASSERT_TRUE(lab::LabEnvironment::FromEnvironment(&lab, &error)) << error;
        lab::HttpDeviceSimulator::Options options;
        options.deviceLines = {std::string("address=") + kAddress +
                               " port=80 auth=digest realm=lab user=root password=" + kPassword +
                               " params=" + lab::FixturePath("camera.params")};
        simulator_ = lab::HttpDeviceSimulator::Start(lab, lab.nsDev1, options, &error).release();
        ASSERT_NE(simulator_, nullptr) << error;
    }
    static void TearDownTestSuite() { delete simulator_; }
    static lab::HttpDeviceSimulator* simulator_;
};

lab::HttpDeviceSimulator* CliDevice::simulator_ = nullptr;

TEST_F(CliDevice, GetPrintsTheNamedValuesSecretsIncluded) {
    CliRun run = RunCli(WithDevice({"params", "get", "system_hostname", "network_http_port",
                                    "security_user_i0_pass", "capability_api_httpversion"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "system_hostname=Lobby camera\nnetwork_http_port=80\nsecurity_user_i0_pass=\n"
                       "capability_api_httpversion=0200b\n");
}

TEST_F(CliDevice, DumpHidesPasswordsAndKeys) {
    CliRun run = RunCli(WithDevice({"params", "dump"}));
    EXPECT_EQ(run.status, 0) << run.err;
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
    for (const auto& c : cases) {
        CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(run.err.find(kPassword), std::string::npos) << "no password in a message";
    }
}

TEST_F(CliDevice, CommandPrintsTheReply) {
    CliRun run = RunCli(WithDevice({"command", "/cgi-bin/admin/getparam.cgi?system_hostname"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "system_hostname='Lobby camera'\r\n");
}

// Last: it changes the device.
TEST_F(CliDevice, ZZSetSendsEveryChangeInOneUpdateAndTheDeviceReboots) {
    CliRun run =
        RunCli(WithDevice({"params", "set", "system_hostname=Front door", "network_pppoe_user=a&b"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("reboots"), std::string::npos) << run.err;
    const auto requests = simulator_->Requests(kDevice);
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2].data,
              "system_hostname=Front%20door&network_pppoe_user=a%26b&&system_reset=1");
    std::string value;
    ASSERT_TRUE(simulator_->Param(kDevice, "system_hostname", &value));
    EXPECT_EQ(value, "Front door");
    ASSERT_TRUE(simulator_->Param(kDevice, "network_pppoe_user", &value));
    EXPECT_EQ(value, "a&b");
    // A name the device lacks is refused before anything is sent.
    run = RunCli(WithDevice({"params", "set", "made_up_name=1"}));
    EXPECT_EQ(run.status, 64 + 6) << run.err;
    EXPECT_FALSE(simulator_->Param(kDevice, "made_up_name", &value));
}

} // namespace

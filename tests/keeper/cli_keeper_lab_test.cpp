// setrova-cli netenv in the lab: the network type with its meaning, the chosen adapter and address, the IGD
// verdict (with and without the lab's real gateway), and --install-linklocal, which holds link-local access
// until a signal arrives and then removes it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "lab/labkit/upnp_lab.h"
#include "tests/keeper/keeper_lab_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/wait_until.h"

namespace keeper_test {
namespace {

// Starts setrova-cli netenv with `arguments`, its output going to `outputPath`; its pid.
pid_t StartCli(const std::vector<std::string>& arguments, const std::string& outputPath) {
    std::vector<std::string> argv = {SETROVA_CLI_PATH, "netenv"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return StartWithOutputTo(argv, outputPath);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits (at most `bound`) for the process to end; its exit status, or -1 when it did not end.
int WaitExit(pid_t child, std::chrono::seconds bound) {
    int status = 0;
    if (WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, bound,
                  std::chrono::milliseconds(100)))
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

class CliNetenv : public KeeperLab {
  protected:
    // Runs setrova-cli netenv to its end; what it printed on standard output and error.
    static std::string Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {SETROVA_CLI_PATH, "netenv"});
        const ProgramRun run = RunProgram(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out + run.err;
    }
};

TEST_F(CliNetenv, PrintsTheNetworkTypeChosenAddressAndIgdVerdict) {
    std::string output = Run({});
    for (const std::string& piece :
         {std::string("Network type: 5 (private fixed IP: private addresses, no adapter uses DHCP)\n"),
          "Chosen adapter: lan0  address " + lab_.pcLan1Ip + "\n",
          std::string("Router is an Internet Gateway Device: no\n")})
        EXPECT_TRUE(Contains(output, piece)) << piece << "\nin:\n" << output;

    std::string error;
    auto gateway = lab::UpnpGateway::Start(lab_, lab::UpnpGateway::Options(), &error);
    ASSERT_TRUE(gateway) << error;
    output = Run({"--json"});
    EXPECT_TRUE(Contains(output, "\"networkType\":{\"value\":5,") && Contains(output, "\"igd\":true,") &&
                Contains(output, "\"chosen\":{\"adapter\":\"lan0\",\"address\":\"" + lab_.pcLan1Ip + "\"}"))
        << output;
}

TEST_F(CliNetenv, InstallLinkLocalHoldsAccessUntilASignalAndRemovesIt) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A file of each run's own: the wait must not find the previous run's "Press Ctrl-C".
        const std::string path = stateDir_->path() + "/hold-" + std::to_string(signal) + ".out";
        const pid_t cli = StartCli({"--install-linklocal"}, path);
        std::string output;
        const bool holding = WaitUntil(
            [&] {
                output = ReadFile(path);
                return Contains(output, "Press Ctrl-C");
            },
            std::chrono::seconds(30), std::chrono::milliseconds(100));
        ASSERT_TRUE(holding) << output;
        EXPECT_TRUE(Contains(output, "alias 169.254.") && Contains(output, "/16 on lan0\n") &&
                    Contains(output, "/16 on lan1\n"))
            << output;
        EXPECT_TRUE(Contains(lab::CommandOutput("ip -o -4 addr show dev lan0"), "lan0:ll"));
        EXPECT_TRUE(Contains(lab::CommandOutput("ip -4 route show 192.168.0.99"), "via 169.254.0.0"));

        kill(cli, signal);
        EXPECT_EQ(WaitExit(cli, std::chrono::seconds(10)), 0) << strsignal(signal);
        EXPECT_TRUE(Contains(ReadFile(path), "Link-local access removed.\n")) << strsignal(signal);
        EXPECT_FALSE(Contains(lab::CommandOutput("ip -o -4 addr show"), "169.254.")) << strsignal(signal);
        EXPECT_EQ(lab::CommandOutput("ip -4 route show 192.168.0.99"), "") << strsignal(signal);
        EXPECT_EQ(lab::CommandOutput("ip -4 neigh show 169.254.0.0"), "") << strsignal(signal);
    }
}

} // namespace
} // namespace keeper_test

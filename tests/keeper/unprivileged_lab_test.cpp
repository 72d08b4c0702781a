// The front end as an ordinary user in the lab: setrova-cli runs as nobody with no capabilities and makes
// its changes through a copy of setrova-netadmin beside it that carries cap_net_admin,cap_net_raw+ep, as an
// installation does. The free-address suggestion and the echo probe go through the same helper run as
// nobody; the helper without its file capabilities can do none of it.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "netenv/net_utility.h"
#include "tests/keeper/keeper_lab_fixture.h"
#include "tests/support/wait_until.h"

namespace keeper_test {
namespace {

const std::vector<std::string> kAsNobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                            "--clear-groups"};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Unprivileged : public KeeperLab {
  protected:
    // A root-owned folder others may read, with copies of setrova-cli and the helper (the helper with its
    // file capabilities), and a state folder that belongs to nobody.
    void SetUp() override {
        KeeperLab::SetUp();
        programs_.emplace("netadmin-caps");
        ASSERT_EQ(chmod(programs_->path().c_str(), 0755), 0);
        cli_ = programs_->path() + "/setrova-cli";
        helper_ = programs_->path() + "/setrova-netadmin";
        Change("",
               "cp " + std::string(SETROVA_CLI_PATH) + " " + cli_ + " && cp " SETROVA_NETADMIN_PATH " " +
                   helper_ + " && setcap cap_net_admin,cap_net_raw+ep " + helper_,
               "");
        nobodyState_ = programs_->path() + "/state";
        Change("", "mkdir " + nobodyState_ + " && chown 65534:65534 " + nobodyState_, "");
    }

    std::optional<ScopedTempDir> programs_;
    std::string cli_;
    std::string helper_;
    std::string nobodyState_;
};

// Starts `argv` with its output going to `outputPath`; its pid.
pid_t Start(const std::vector<std::string>& argv, const std::string& outputPath) {
    const pid_t child = fork();
    if (child == 0) {
        const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        std::vector<char*> arguments;
        for (const std::string& argument : argv)
            arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        execv(arguments[0], arguments.data());
        _exit(127);
    }
    return child;
}

TEST_F(Unprivileged, TheCliAsAnOrdinaryUserInstallsAndRemovesLinkLocalAccessThroughTheHelper) {
    ScopedEnv stateHome("XDG_STATE_HOME", nobodyState_);
    const std::string path = programs_->path() + "/cli.out";
    std::vector<std::string> argv = kAsNobody;
    argv.insert(argv.end(), {cli_, "netenv", "--install-linklocal"});
    const pid_t cli = Start(argv, path);
    std::string output;
    const bool holding = WaitUntil(
        [&] {
            output = ReadFile(path);
            return Contains(output, "Press Ctrl-C") || waitpid(cli, nullptr, WNOHANG) == cli;
        },
        std::chrono::seconds(30), std::chrono::milliseconds(100));
    ASSERT_TRUE(holding && Contains(output, "Press Ctrl-C")) << output;
    EXPECT_TRUE(Contains(output, "/16 on lan0\n") && Contains(output, "/16 on lan1\n")) << output;
    EXPECT_TRUE(Contains(lab::CommandOutput("ip -o -4 addr show dev lan0"), "lan0:ll"));
    EXPECT_TRUE(Contains(lab::CommandOutput("ip -4 neigh show 169.254.0.0 dev lan0"), "PERMANENT"));
    EXPECT_TRUE(Contains(lab::CommandOutput("ip -4 route show 192.168.0.99"), "via 169.254.0.0"));

    kill(cli, SIGTERM);
    int status = -1;
    EXPECT_TRUE(WaitUntil([&] { return waitpid(cli, &status, WNOHANG) == cli; }, std::chrono::seconds(10),
                          std::chrono::milliseconds(100)));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(Contains(ReadFile(path), "Link-local access removed.\n")) << ReadFile(path);
    EXPECT_FALSE(Contains(lab::CommandOutput("ip -o -4 addr show"), "169.254."));
    EXPECT_EQ(lab::CommandOutput("ip -4 neigh show nud permanent; ip -4 route show 192.168.0.99"), "");
}

TEST_F(Unprivileged, TheFreeAddressSuggestionAndTheEchoProbeGoThroughTheHelperRunAsNobody) {
    struct Run {
        std::string helper;
        bool capable;
    };
    for (const Run& run : {Run{helper_, true}, Run{SETROVA_NETADMIN_PATH, false}}) {
        std::vector<std::string> argv = kAsNobody;
        argv.push_back(run.helper);
        NetworkKeeperOptions options;
        ASSERT_EQ(NetadminClient_StartHelper(argv, &options.netadmin), 0);
        options.arpWaitMs = 300;
        auto keeper = NewKeeper(options);
        ASSERT_TRUE(keeper);
        NetworkInformation information{};
        information.address = DottedAddress(lab_.pcLan1Ip.c_str());
        information.mask = DottedAddress("255.255.0.0");
        uint32_t found = 0;
        char address[16] = "";
        const int32_t suggested =
            keeper->SuggestFreeAddress(information, nullptr, &found, address, sizeof address);
        if (run.capable) {
            EXPECT_EQ(suggested, 0) << NetadminResult_Text(suggested);
            EXPECT_EQ(found, 1u);
            EXPECT_NE(address, lab_.pcLan1Ip);
            EXPECT_EQ(
                keeper->EchoProbe(5000, DottedAddress(lab_.dev1Ip.c_str()), NETUTILITY_ECHO_UNTIL_ANSWER), 0);
        } else {
            EXPECT_EQ(suggested, PLATFORM_E_NOT_PERMITTED) << NetadminResult_Text(suggested);
        }
    }
}

} // namespace
} // namespace keeper_test

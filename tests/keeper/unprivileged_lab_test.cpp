// The front end as an ordinary user in the lab: setrova-cli runs as nobody with no capabilities and makes
// its changes through a copy of setrova-netadmin beside it that carries cap_net_admin,cap_net_raw+ep, as an
// installation does. The free-address suggestion and the echo probe go through the same helper run as
// nobody; the helper without its file capabilities can do none of it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "netenv/net_utility.h"
#include "tests/keeper/keeper_lab_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/unprivileged_install.h"
#include "tests/support/wait_until.h"

namespace keeper_test {
namespace {

// Reads the whole file again on each call, so a poll sees the output as it grows. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Unprivileged : public KeeperLab {
  protected:
    // Copies of setrova-cli and the helper, and a state folder that belongs to nobody.
    void SetUp() override {
        KeeperLab::SetUp();
        // Built after KeeperLab::SetUp so that each test gets fresh copies. The three paths below
        // are read out of it, so they must come after this call.
        programs_.emplace(std::vector<std::string>{SETROVA_CLI_PATH}, SETROVA_NETADMIN_PATH);
        cli_ = programs_->Path("setrova-cli");
        helper_ = programs_->Path("setrova-netadmin");
        // Given to XDG_STATE_HOME in the first test, so the cli running as nobody has a state
        // folder it can write to.
        nobodyState_ = programs_->MakeNobodyFolder("state");
    }

    std::optional<UnprivilegedInstall> programs_;
    std::string cli_;
    std::string helper_;
    std::string nobodyState_;
};

TEST_F(Unprivileged, TheCliAsAnOrdinaryUserInstallsAndRemovesLinkLocalAccessThroughTheHelper) {
    // The variable holds only for this test's scope and is put back when stateHome goes out of
    // scope.
    ScopedEnv stateHome("XDG_STATE_HOME", nobodyState_);
    const std::string path = programs_->Folder() + "/cli.out";
    const pid_t cli =
        StartWithOutputTo(UnprivilegedInstall::AsNobody({cli_, "netenv", "--install-linklocal"}), path);
    std::string output;
    // The wait ends either when the cli prints its prompt or when it exits early. If it exited,
    // the assertion below fails and prints whatever output it left.
    const bool holding = WaitUntil(
        [&] {
            output = ReadFile(path);
            return Contains(output, "Press Ctrl-C") || waitpid(cli, nullptr, WNOHANG) == cli;
        },
        std::chrono::seconds(30), std::chrono::milliseconds(100));
    ASSERT_TRUE(holding && Contains(output, "Press Ctrl-C")) << output;
    // Both lab LANs must get a /16 line, so the install covers each interface and not just the
    // first one.
    EXPECT_TRUE(Contains(output, "/16 on lan0\n") && Contains(output, "/16 on lan1\n")) << output;
    EXPECT_TRUE(Contains(lab::CommandOutput("ip -o -4 addr show dev lan0"), "lan0:ll"));
    EXPECT_TRUE(Contains(lab::CommandOutput("ip -4 neigh show 169.254.0.0 dev lan0"), "PERMANENT"));
    EXPECT_TRUE(Contains(lab::CommandOutput("ip -4 route show 192.168.0.99"), "via 169.254.0.0"));

    // SIGTERM plays the part of Ctrl-C. The cli must then remove everything it installed and exit
    // with status 0.
    kill(cli, SIGTERM);
    // status starts at -1, so a timeout that never reaps the cli also fails the WIFEXITED check
    // below.
    int status = -1;
    EXPECT_TRUE(WaitUntil([&] { return waitpid(cli, &status, WNOHANG) == cli; }, std::chrono::seconds(10),
                          std::chrono::milliseconds(100)));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(Contains(ReadFile(path), "Link-local access removed.\n")) << ReadFile(path);
    EXPECT_FALSE(Contains(lab::CommandOutput("ip -o -4 addr show"), "169.254."));
    // Empty output from both commands means that no permanent neighbour and no route remain.
    EXPECT_EQ(lab::CommandOutput("ip -4 neigh show nud permanent; ip -4 route show 192.168.0.99"), "");
}

TEST_F(Unprivileged, TheFreeAddressSuggestionAndTheEchoProbeGoThroughTheHelperRunAsNobody) {
    struct Run {
        std::string helper;
        bool capable;
    };
    // Two runs. The installed copy carries file capabilities and must succeed. The helper at its
    // build path has none and must be refused with PLATFORM_E_NOT_PERMITTED.
    for (const Run& run : {Run{helper_, true}, Run{SETROVA_NETADMIN_PATH, false}}) {
        NetworkKeeperOptions options;
        ASSERT_EQ(NetadminClient_StartHelper(UnprivilegedInstall::AsNobody({run.helper}), &options.netadmin),
                  0);
        options.arpWaitMs = 300;
        auto keeper = NewKeeper(options);
        ASSERT_TRUE(keeper);
        NetworkInformation information{};
        // The suggestion searches lan1's /16, so it must find exactly one address that differs
        // from the pc's own.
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
            // The echo probe is tried only in the capable run. The run without capabilities checks
            // only that the suggestion is refused.
            EXPECT_EQ(
                keeper->EchoProbe(5000, DottedAddress(lab_.dev1Ip.c_str()), NETUTILITY_ECHO_UNTIL_ANSWER), 0);
        } else {
            EXPECT_EQ(suggested, PLATFORM_E_NOT_PERMITTED) << NetadminResult_Text(suggested);
        }
    }
}

} // namespace
} // namespace keeper_test

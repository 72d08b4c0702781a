// The whole program in the lab, start to end, each run in a child process of its own (the way the user
// starts it): it reaches the main dialog listing the lab's devices and ends with status 0, also on a PC
// without any address; a slow network analysis shows its busy notice and link-local access waits for it; a
// second copy ends at once and leaves the first alone; a lock that cannot be created, a library that cannot
// start, a search that cannot be created or started, a system that lists no adapter and a missing network
// capability end the program with their one message and nothing installed; link-local access lasts exactly
// as long as the main dialog, also when a termination signal closes it; and the installed program run by an
// ordinary user makes the same changes through its helper and takes them away again.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lab/labkit/lab_env.h"
#include "tests/gui/startup/app_child.h"
#include "tests/gui/startup/link_local_readback.h"
#include "tests/gui/support/private_x_server.h"
#include "tests/support/lab_current.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/unprivileged_install.h"
#include "tests/support/wait_until.h"

namespace {

constexpr int kShownWithinMs = 60000; // analysis, link-local access, search: a few seconds in the lab
constexpr int kEndsWithinMs = 30000;

const char* const kLan1Mac = "02-5E-7A-61-00-01";
const char* const kLan2Mac = "02-5E-7A-62-00-01";

// A camera on each LAN (the second without a model, so the list takes it from the name) and, on LAN 1,
// another maker's camera that is never listed.
const std::vector<std::string> kLan1Devices = {
    "name=PN2100-SETR-610001 mac=025E7A610001 ip=10.61.0.31 model=PN2100 http=80",
    "name=OC7-CAM-610002 mac=06C3D4610002 ip=10.61.0.40 model=OC7 http=80",
};
const std::vector<std::string> kLan2Devices = {
    "name=VS0800-SETR-620001 mac=025E7A620001 ip=10.62.0.41 model= http=80",
};
const std::vector<std::string> kListedRows = {
    "02-5E-7A-61-00-01|10.61.0.31|PN2100",
    "02-5E-7A-62-00-01|10.62.0.41|VS0800",
};

std::vector<std::string> Sorted(std::vector<std::string> rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string MakeDirectory(const std::string& path) {
    mkdir(path.c_str(), 0700);
    return path;
}

class ProgramInTheLab : public testing::Test {
  protected:
    // One X server and one set of simulated devices for every child of every test.
    static void SetUpTestSuite() {
        lab_ = lab::Current();
        xServer_ = std::make_unique<PrivateXServer>();
        if (!xServer_->Start(&suiteError_))
            return;
        lan1_ = lab::DiscoverySimulator::Start(lab_, lab_.nsDev1, {kLan1Devices, false}, &suiteError_);
        if (lan1_)
            lan2_ = lab::DiscoverySimulator::Start(lab_, lab_.nsDev2, {kLan2Devices, false}, &suiteError_);
    }
    static void TearDownTestSuite() {
        lan2_.reset();
        lan1_.reset();
        xServer_.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(lan2_) << suiteError_;
        const std::string& dir = testDir_.emplace("gui-startup", lab_.dir).path();
        directories_ = {MakeDirectory(dir + "/state"), MakeDirectory(dir + "/runtime"),
                        MakeDirectory(dir + "/lock"), dir};
        ASSERT_TRUE(LinkLocalReadback::Read().Empty()) << "an earlier run left link-local access behind";
    }
    void TearDown() override {
        children_.clear(); // ends what still runs, through its termination-signal path
        const LinkLocalReadback left = LinkLocalReadback::Read();
        EXPECT_TRUE(left.Empty()) << "link-local access left behind; removed for the next test";
        left.Remove();
    }

    AppChild* StartChild(const std::string& name, const ChildPlan& plan) {
        std::string error;
        std::unique_ptr<AppChild> child = AppChild::Start(directories_, name, plan, &error);
        EXPECT_TRUE(child) << error;
        children_.push_back(std::move(child));
        return children_.back().get();
    }

    static ChildPlan ListingBothLans() {
        ChildPlan plan;
        plan.awaitedMacs = {kLan1Mac, kLan2Mac};
        return plan;
    }

    static lab::LabEnvironment lab_;
    static std::string suiteError_;
    static std::unique_ptr<PrivateXServer> xServer_;
    static std::unique_ptr<lab::DiscoverySimulator> lan1_;
    static std::unique_ptr<lab::DiscoverySimulator> lan2_;
    std::optional<ScopedTempDir> testDir_; // the children's state, runtime and lock folders
    ChildDirectories directories_;
    std::vector<std::unique_ptr<AppChild>> children_;
};

lab::LabEnvironment ProgramInTheLab::lab_;
std::string ProgramInTheLab::suiteError_;
std::unique_ptr<PrivateXServer> ProgramInTheLab::xServer_;
std::unique_ptr<lab::DiscoverySimulator> ProgramInTheLab::lan1_;
std::unique_ptr<lab::DiscoverySimulator> ProgramInTheLab::lan2_;

// Everything the program installs while its main dialog is shown: an alias on each adapter, the ARP entry
// on each, and the host route to the factory address through the first.
void ExpectLinkLocalAccessInstalled(const LinkLocalReadback& state) {
    ASSERT_EQ(state.aliases.size(), 2u);
    EXPECT_EQ(state.aliases[0].rfind("lan0 169.254.", 0), 0u) << state.aliases[0];
    EXPECT_EQ(state.aliases[1].rfind("lan1 169.254.", 0), 0u) << state.aliases[1];
    EXPECT_EQ(state.arpEntries, (std::vector<std::string>{"lan0", "lan1"}));
    EXPECT_NE(state.hostRoute.find("192.168.0.99 via 169.254.0.0 dev lan0"), std::string::npos)
        << state.hostRoute;
}

TEST_F(ProgramInTheLab, ReachesTheMainDialogListingTheLabDevicesAndEndsWithStatusZero) {
    ChildPlan plan = ListingBothLans();
    plan.closeWhenShown = true;
    AppChild* program = StartChild("program", plan);
    ASSERT_TRUE(program);
    ASSERT_TRUE(program->WaitUntilShown(kShownWithinMs)) << "the main dialog never listed both lab devices";
    EXPECT_EQ(program->WaitForExit(kEndsWithinMs), 0);
    EXPECT_EQ(Sorted(program->RowsWhenShown()), kListedRows) << "another maker's device is never listed";
    EXPECT_EQ(program->Messages(), std::vector<std::string>{});
}

TEST_F(ProgramInTheLab, LinkLocalAccessLastsWhileTheMainDialogIsShownAndATerminationSignalTakesItAway) {
    AppChild* program = StartChild("program", ListingBothLans());
    ASSERT_TRUE(program);
    ASSERT_TRUE(program->WaitUntilShown(kShownWithinMs));
    ExpectLinkLocalAccessInstalled(LinkLocalReadback::Read());

    // The session ends: the main dialog closes and the program ends as if the user had closed it.
    program->Signal(SIGTERM);
    EXPECT_EQ(program->WaitForExit(kEndsWithinMs), 0);
    const LinkLocalReadback after = LinkLocalReadback::Read();
    EXPECT_EQ(after.aliases, std::vector<std::string>{});
    EXPECT_EQ(after.arpEntries, std::vector<std::string>{});
    EXPECT_EQ(after.hostRoute, "");
    EXPECT_EQ(program->Messages(), std::vector<std::string>{});
}

TEST_F(ProgramInTheLab, AdaptersWithoutAnyIpv4AddressStillReachTheMainDialogWithAnEmptyList) {
    ChildPlan plan;
    plan.network = ChildNetwork::kNoAddress;
    plan.closeWhenShown = true;
    AppChild* program = StartChild("program", plan);
    ASSERT_TRUE(program);
    ASSERT_TRUE(program->WaitUntilShown(kShownWithinMs)) << "the main dialog never ran";
    EXPECT_EQ(program->WaitForExit(kEndsWithinMs), 0);
    EXPECT_EQ(program->RowsWhenShown(), std::vector<std::string>{});
    EXPECT_EQ(program->Messages(), std::vector<std::string>{});
}

TEST_F(ProgramInTheLab, ASlowAnalysisShowsItsBusyNoticeAndLinkLocalAccessWaitsForItsEnd) {
    ChildPlan plan = ListingBothLans();
    plan.holdAnalysisUntilBusyNotice = true;
    AppChild* program = StartChild("program", plan);
    ASSERT_TRUE(program);
    ASSERT_TRUE(program->WaitUntilShown(kShownWithinMs));
    EXPECT_EQ(program->AnalysisSeen(),
              (std::vector<std::string>{"Analysing the network of this PC, please wait a moment.",
                                        "link-local access: no"}))
        << "while the analysis ran, the busy notice was up and nothing was installed yet";
    ExpectLinkLocalAccessInstalled(LinkLocalReadback::Read());

    program->AskToClose();
    EXPECT_EQ(program->WaitForExit(kEndsWithinMs), 0);
    EXPECT_EQ(program->Messages(), std::vector<std::string>{});
}

TEST_F(ProgramInTheLab, ALockThatCannotBeCreatedIsToldApartFromACopyAlreadyRunning) {
    // A file where the lock's folder should be: not even root can create the lock below it.
    directories_.lockDir = directories_.files + "/not-a-folder";
    ASSERT_TRUE(std::ofstream(directories_.lockDir).good());
    AppChild* program = StartChild("program", ListingBothLans());
    ASSERT_TRUE(program);
    const int status = program->WaitForExit(kEndsWithinMs);
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1) << "the program did not end";
    EXPECT_NE(status, kChildSetUpFailed);
    EXPECT_EQ(program->Messages(),
              std::vector<std::string>{"Error|Setrova cannot start: it cannot create its lock file in " +
                                       directories_.lockDir + "."});
    EXPECT_FALSE(program->SawMainDialog());
}

TEST_F(ProgramInTheLab, ASecondCopyEndsAtOnceAndLeavesTheFirstListing) {
    AppChild* first = StartChild("first", ListingBothLans());
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->WaitUntilShown(kShownWithinMs));

    AppChild* second = StartChild("second", ListingBothLans());
    ASSERT_TRUE(second);
    const int status = second->WaitForExit(kEndsWithinMs);
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1) << "the second copy did not end";
    EXPECT_NE(status, kChildSetUpFailed);
    const std::vector<std::string> messages = second->Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].substr(messages[0].find('|') + 1), "Setrova is already running.");
    EXPECT_FALSE(second->SawMainDialog());

    // The first runs on, its access still installed and its list still showing the devices when it closes.
    EXPECT_TRUE(first->Running());
    ExpectLinkLocalAccessInstalled(LinkLocalReadback::Read());
    first->AskToClose();
    EXPECT_EQ(first->WaitForExit(kEndsWithinMs), 0);
    EXPECT_EQ(Sorted(first->RowsWhenClosed()), kListedRows);
    EXPECT_EQ(first->Messages(), std::vector<std::string>{});
}

// The processes that run `program` (a path), by the link of their executable.
std::vector<pid_t> ProcessesRunning(const std::string& program) {
    std::vector<pid_t> found;
    DIR* processes = opendir("/proc");
    while (const dirent* entry = processes ? readdir(processes) : nullptr) {
        char target[PATH_MAX];
        const ssize_t length =
            readlink(("/proc/" + std::string(entry->d_name) + "/exe").c_str(), target, sizeof target);
        if (length > 0 && std::string(target, static_cast<size_t>(length)) == program)
            found.push_back(std::atoi(entry->d_name));
    }
    if (processes)
        closedir(processes);
    return found;
}

// The program as installed and started by an ordinary user: no capability of its own, its changes made by
// the copy of setrova-netadmin beside it, its windows on an X server it reaches as that user.
TEST_F(ProgramInTheLab,
       AsAnOrdinaryUserItInstallsLinkLocalAccessThroughItsHelperAndTakesItAwayOnTermination) {
    const UnprivilegedInstall install({SETROVA_PROGRAM_PATH}, SETROVA_NETADMIN_PATH);
    const std::string home = install.MakeNobodyFolder("home");
    const ScopedEnv homeVariable("HOME", home);
    const ScopedEnv stateHome("XDG_STATE_HOME", home);
    const ScopedEnv runtimeDir("XDG_RUNTIME_DIR", home);
    const std::string output = install.Folder() + "/setrova.out";
    const pid_t program = StartWithOutputTo(UnprivilegedInstall::AsNobody({install.Path("setrova")}), output);
    ASSERT_GT(program, 0);
    int status = -1;
    const auto ended = [&] { return status != -1 || waitpid(program, &status, WNOHANG) == program; };

    LinkLocalReadback state;
    WaitUntil(
        [&] {
            state = LinkLocalReadback::Read();
            const bool complete =
                state.aliases.size() == 2 && state.arpEntries.size() == 2 && !state.hostRoute.empty();
            return complete || ended();
        },
        std::chrono::milliseconds(kShownWithinMs), std::chrono::milliseconds(100));
    ASSERT_FALSE(ended()) << "the program ended with status " << status << ":\n"
                          << lab::CommandOutput("cat " + output);
    ExpectLinkLocalAccessInstalled(state);
    EXPECT_EQ(ProcessesRunning(install.Path("setrova-netadmin")).size(), 1u);

    kill(program, SIGTERM);
    EXPECT_TRUE(WaitUntil(ended, std::chrono::milliseconds(kEndsWithinMs), std::chrono::milliseconds(100)));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << ":\n"
                                                               << lab::CommandOutput("cat " + output);
    EXPECT_TRUE(LinkLocalReadback::Read().Empty());
    EXPECT_EQ(ProcessesRunning(install.Path("setrova-netadmin")), std::vector<pid_t>{});
    if (!ended()) { // hanging on a message box, for one: it does not outlive the test
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
    }
}

// Start-up failures that end the program with one message and no main dialog.
struct FailureCase {
    const char* label;
    bool failControllerInitial;
    bool withoutNetAdmin;
    bool failSearchStart;
    ChildNetwork network;
    const char* caption; // nullptr: whatever the error box is titled
    const char* text;
};

const FailureCase kFailureCases[] = {
    {"library initialisation fails", true, false, false, ChildNetwork::kLab, nullptr,
     "Fatal error! Please contact your administrator!"},
    {"no permission to add the alias", false, true, false, ChildNetwork::kLab, "Fatal Error",
     "Add Alias IP fail"},
    {"search cannot be created", false, false, false, ChildNetwork::kTooManyAddresses, "Fatal Error",
     "Create DRM fail"},
    {"search cannot be started", false, false, true, ChildNetwork::kLab, "Fatal Error", "Create DRM fail"},
    {"system lists no adapter", false, false, false, ChildNetwork::kAdapterListRefused, "Fatal Error",
     "Create DRM fail"},
};

class StartupFailure : public ProgramInTheLab, public testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailure, ShowsOnlyItsMessageNeverShowsTheMainDialogAndLeavesNothingInstalled) {
    const FailureCase& failure = GetParam();
    ChildPlan plan = ListingBothLans();
    plan.failControllerInitial = failure.failControllerInitial;
    plan.withoutNetAdmin = failure.withoutNetAdmin;
    plan.failSearchStart = failure.failSearchStart;
    plan.network = failure.network;
    AppChild* program = StartChild("program", plan);
    ASSERT_TRUE(program);
    const int status = program->WaitForExit(kEndsWithinMs);
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1) << "the program did not end";
    EXPECT_NE(status, kChildSetUpFailed);

    const std::vector<std::string> messages = program->Messages();
    ASSERT_EQ(messages.size(), 1u) << testing::PrintToString(messages);
    const std::string caption = messages[0].substr(0, messages[0].find('|'));
    EXPECT_EQ(messages[0].substr(caption.size() + 1), failure.text);
    if (failure.caption) {
        EXPECT_EQ(caption, failure.caption);
    }
    EXPECT_FALSE(program->SawMainDialog());
    EXPECT_TRUE(LinkLocalReadback::Read().Empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupFailure, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                             std::string name;
                             for (const char* c = info.param.label; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace

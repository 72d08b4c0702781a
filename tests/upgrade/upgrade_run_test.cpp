// Upgrade runs against a scripted FTP server: what is sent for a type-1 and a type-2 package, the restart
// request, the login user, a refused STOR, and a server that stops answering mid-upload.
#include <dirent.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/os_result.h"
#include "ftp/ftp_result.h"
#include "lab/labkit/firmware_fixtures.h"
#include "netenv/net_utility.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/scripted_ftp_server.h"
#include "upgrade_test_kit.h"

namespace upgrade_test {
namespace {

using devsim::FirmwareKind;
using devsim::FirmwareRecipe;
using test_support::FtpAnswer;
using test_support::ListingAnswers;
using test_support::Passive;
using test_support::ReceiveData;
using test_support::Reply;
using test_support::ScriptedFtpServer;
using test_support::Silent;

const char kMac[] = "0002D1000001";
const char kRestartUrl[] = "/cgi-bin/admin/setparam.cgi?system_reset=5";
constexpr uint32_t kEchoUnanswered = 0x80000004u;

std::vector<FtpAnswer> Login() {
    return {Reply("331 Password required\r\n"), Reply("230 Logged in\r\n")};
}

void Append(std::vector<FtpAnswer>* answers, const std::vector<FtpAnswer>& more) {
    answers->insert(answers->end(), more.begin(), more.end());
}

std::vector<FtpAnswer> Store(FtpAnswer final = ReceiveData()) {
    return {Reply("200 Type set\r\n"), Passive(), std::move(final)};
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line;
    return all;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int CountEntries(const std::string& path) {
    int count = 0;
    if (DIR* dir = opendir(path.c_str())) {
        while (const dirent* entry = readdir(dir))
            count += std::string(entry->d_name) != "." && std::string(entry->d_name) != "..";
        closedir(dir);
    }
    return count;
}

FirmwareRecipe Package(FirmwareKind kind) {
    FirmwareRecipe recipe;
    recipe.kind = kind;
    recipe.size = 20000; // several 6000-byte pieces
    return recipe;
}

// The restart wait's stand-ins: the device falls silent at once and the first search finds it.
struct QuickReboot {
    std::vector<uint32_t> echoModes;
    int searches = 0;
    static int32_t Echo(void* self, uint32_t, const char*, uint32_t mode) {
        static_cast<QuickReboot*>(self)->echoModes.push_back(mode);
        return mode == NETUTILITY_ECHO_UNTIL_SILENT ? static_cast<int32_t>(kEchoUnanswered) : 0;
    }
    static int Search(void* self, const char*, uint32_t, uint32_t) {
        ++static_cast<QuickReboot*>(self)->searches;
        return 1;
    }
};

class UpgradeRunTest : public UpgradeLibTest {
  protected:
    void SetUp() override {
        UpgradeLibTest::SetUp();
        tmpdir_ = std::make_unique<ScopedEnv>("TMPDIR", temp_.path());
    }
    // Connects (the device's FTP port is the server's) and runs the upgrade with `recipe`.
    int32_t Run(ScriptedFtpServer& server, const FirmwareRecipe& recipe, const char* user = "admin") {
        device_.answers["/cgi-bin/admin/getparam.cgi?system_info"] = NewFormAnswer(server.port());
        device_.answers[kRestartUrl] = "";
        UpgradeLibSettings settings = Settings(RecordingDevice::Transport, &device_);
        settings.echoProbe = QuickReboot::Echo;
        settings.echoContext = &reboot_;
        settings.search = QuickReboot::Search;
        settings.searchContext = &reboot_;
        EXPECT_EQ(UpgradeLib_Initial(&lib_, &settings), 0);
        const UpgradeConnectSettings device = Device(80, user);
        EXPECT_EQ(UpgradeLib_Connect(lib_, &device), 0);
        firmware_ = lab::MakeFirmwareFile(files_.path(), "fw.pkg", recipe);
        return UpgradeLib_Upgrade(lib_, firmware_.c_str(), kMac);
    }
    bool RestartRequested() {
        for (const std::string& url : device_.Urls())
            if (url == kRestartUrl)
                return true;
        return false;
    }

    ScopedTempDir files_{"upgrade-files"}, temp_{"upgrade-tmp"};
    std::unique_ptr<ScopedEnv> tmpdir_;
    RecordingDevice device_;
    QuickReboot reboot_;
    std::string firmware_;
};

// A type-1 package goes unchanged as flash.pkg; an empty user logs in as root; no restart is asked for.
TEST_F(UpgradeRunTest, Type1PackageIsSentWholeWithoutRestart) {
    std::vector<FtpAnswer> answers = Login();
    Append(&answers, Store());
    ScriptedFtpServer server(Reply("220 Ready\r\n"), answers);
    ASSERT_EQ(Run(server, Package(FirmwareKind::kPackage1), ""), 0);
    ASSERT_TRUE(server.WaitFinished(10000));
    EXPECT_EQ(Joined(server.Commands()).rfind("USER root\r\nPASS secret\r\nTYPE I\r\nPASV\r\nSTOR flash.pkg\r\n", 0),
              0u)
        << Joined(server.Commands());
    ASSERT_EQ(server.Stored().size(), 1u);
    EXPECT_EQ(server.Stored()[0], ReadFile(firmware_));
    EXPECT_FALSE(RestartRequested());
    EXPECT_TRUE(reboot_.echoModes.empty());
    EXPECT_EQ(CountEntries(temp_.path()), 0);
}

// A type-2 package: the old top-level entries but flash.bin are removed, the files are stored with their
// folders made on the device, the restart is asked for, and the device found by the first search ends the
// wait without the long echo.
TEST_F(UpgradeRunTest, Type2PackageRemovesUploadsAndRestarts) {
    FirmwareRecipe recipe = Package(FirmwareKind::kPackage2);
    recipe.entries = {{false, "readme.txt", "read me"}, {true, "web", ""}, {false, "index.html", "<html/>"}};
    std::vector<FtpAnswer> answers = Login();
    answers.push_back(Reply("250 Deleted\r\n")); // DELE readme.txt
    answers.push_back(Reply("250 OK\r\n"));      // CWD web
    Append(&answers, ListingAnswers(""));
    answers.push_back(Reply("250 OK\r\n")); // CWD ..
    answers.push_back(Reply("250 OK\r\n")); // RMD web
    Append(&answers, Store());               // flash.bin
    Append(&answers, Store());               // readme.txt
    answers.push_back(Reply("257 Created\r\n"));
    answers.push_back(Reply("250 OK\r\n"));
    Append(&answers, Store()); // web/index.html
    answers.push_back(Reply("250 OK\r\n"));
    ScriptedFtpServer server(Reply("220 Ready\r\n"), answers);
    ASSERT_EQ(Run(server, recipe), 0);
    ASSERT_TRUE(server.WaitFinished(10000));
    const std::string stor = "TYPE I\r\nPASV\r\nSTOR ";
    EXPECT_EQ(Joined(server.Commands()).rfind("USER admin\r\nPASS secret\r\n"
                                              "DELE readme.txt\r\nCWD web\r\nTYPE A\r\nPASV\r\nLIST\r\nCWD ..\r\n"
                                              "RMD web\r\n" +
                                                  stor + "flash.bin\r\n" + stor + "readme.txt\r\nMKD web\r\nCWD web\r\n" +
                                                  stor + "index.html\r\nCWD ..\r\n",
                                              0),
              0u)
        << Joined(server.Commands());
    const std::vector<std::string> stored = server.Stored();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1], "read me");
    EXPECT_EQ(stored[2], "<html/>");
    EXPECT_TRUE(RestartRequested());
    EXPECT_EQ(reboot_.echoModes, std::vector<uint32_t>{NETUTILITY_ECHO_UNTIL_SILENT});
    EXPECT_EQ(reboot_.searches, 1);
    EXPECT_FALSE(progress_.Has(UPGRADE_STEP_REBOOTING));
    EXPECT_EQ(CountEntries(temp_.path()), 0);
}

// A refused STOR stops the run with the FTP client's code, names the file to the progress callback and
// asks for no restart.
TEST_F(UpgradeRunTest, RefusedStoreFailsWithoutRestart) {
    std::vector<FtpAnswer> answers = Login();
    Append(&answers, Store(Reply("553 Not allowed\r\n")));
    ScriptedFtpServer server(Reply("220 Ready\r\n"), answers);
    EXPECT_EQ(Run(server, Package(FirmwareKind::kPackage2)), FTP_E_TRANSFER);
    EXPECT_FALSE(RestartRequested());
    const auto steps = progress_.Steps();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), std::make_pair(static_cast<int32_t>(FTP_E_TRANSFER), std::string("flash.bin")));
    EXPECT_EQ(CountEntries(temp_.path()), 0);
}

int OpenDescriptors() {
    return CountEntries("/proc/self/fd");
}

// A server that stops answering in the middle of a STOR: the run fails once the session's time-out has
// passed, the private folder is gone and every descriptor of the run is closed.
TEST_F(UpgradeRunTest, ServerGoneMidUploadFailsAndLeaksNothing) {
    const int before = OpenDescriptors();
    int32_t result = 0;
    {
        std::vector<FtpAnswer> answers = Login();
        Append(&answers, Store(Silent()));
        ScriptedFtpServer server(Reply("220 Ready\r\n"), answers);
        result = Run(server, Package(FirmwareKind::kPackage1));
    }
    EXPECT_EQ(result, OS_E_TIMEOUT);
    EXPECT_FALSE(RestartRequested());
    EXPECT_EQ(CountEntries(temp_.path()), 0);
    EXPECT_EQ(OpenDescriptors(), before);
}

} // namespace
} // namespace upgrade_test

// The device-information chain: the readers of the answers on their own, then the chain through the device
// HTTP client against a scripted HTTP server and, for config.ini, a scripted FTP server on the FTP port.
#include <dirent.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/os_result.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/scripted_ftp_server.h"
#include "tests/support/scripted_http_server.h"
#include "upgrade/device_info.h"
#include "upgrade/upgrade_http.h"
#include "upgrade_test_kit.h"

namespace upgrade_test {
namespace {

using test_support::Answer;
using test_support::ConnectionScript;
using test_support::FtpAnswer;
using test_support::Passive;
using test_support::Reply;
using test_support::ScriptedFtpServer;
using test_support::ScriptedHttpServer;
using test_support::SendData;

constexpr uint16_t kDefaultFtpPort = 21;
// A complete 404 with an empty body; the chain takes it as that source failing and goes on to the
// next one.
const char kNotFound[] = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";
// The older getparam answer as key = value lines. Its network_resetip of 1 must come out as
// resetAddress 0, the same inversion the bracketed forms show.
const char kOldForm[] = "system_firmwareversion = PN2100-SETR-0099a\r\nnetwork_resetip = 1\r\n"
                        "network_localftpport = 2121\r\nsystem_serialnumber = 0002D1000002\r\n";

// Builds the bracketed form: each tag in angle brackets on its own CRLF line, with its value on
// the next line. Version and port are fixed, so only the three tag names and the reset word vary.
// For example ("firmwareversion", "resetip", "0", "localftpport") gives
// "<firmwareversion>\r\nPN2100-SETR-0098a\r\n<resetip>\r\n0\r\n<localftpport>\r\n2100\r\n".
std::string ConfigText(const char* versionTag, const char* resetTag, const char* resetValue, const char* portTag) {
    return std::string("<") + versionTag + ">\r\nPN2100-SETR-0098a\r\n<" + resetTag + ">\r\n" + resetValue +
           "\r\n<" + portTag + ">\r\n2100\r\n";
}

// Lists a folder's entries without "." and "..". A folder that cannot be opened gives an empty
// list, the same as an empty folder.
std::vector<std::string> FolderNames(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// The request line of each connection the server saw, up to the HTTP version.
std::vector<std::string> RequestLines(ScriptedHttpServer& server) {
    std::vector<std::string> lines;
    for (const auto& connection : server.Connections())
        for (const std::string& request : connection.requests)
            lines.push_back(request.substr(0, request.find(" HTTP/")));
    return lines;
}

// The reset word is inverted: "0", "NO" and "No" give 1, while "1", "YES" and "Yes" give 0. Words
// such as "10", "Maybe" or lower-case "no" and "yes" make the whole parse fail, under each of the
// three tag sets.
TEST(DeviceInfoText, ConfigTextFormsAndResetWords) {
    const struct {
        std::string text;
        bool ok;
        uint32_t resetFlag;
    } cases[] = {
        {ConfigText("firmwareversion", "resetip", "0", "localftpport"), true, 1},
        {ConfigText("firmwareversion", "resetip", "1", "localftpport"), true, 0},
        {ConfigText("firmwareversion", "resetip", "10", "localftpport"), false, 0},
        {ConfigText("software version", "install enabled", "NO", "ftp port"), true, 1},
        {ConfigText("software version", "install enabled", "No", "ftp port"), true, 1},
        {ConfigText("software version", "install enabled", "YES", "ftp port"), true, 0},
        {ConfigText("software version", "install enabled", "Yes", "ftp port"), true, 0},
        {ConfigText("software version", "install enabled", "Maybe", "ftp port"), false, 0},
        {ConfigText("software version", "install enabled", "no", "ftp port"), false, 0},
        {ConfigText("software version", "install enabled", "No", "local ftp port"), true, 1},
        {ConfigText("software version", "install enabled", "Yes", "local ftp port"), true, 0},
        {ConfigText("software version", "install enabled", "yes", "local ftp port"), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        UpgradeDeviceInfo info{};
        // Starts at 7 so that a parser which leaves the field alone cannot pass for either
        // expected 0 or 1.
        info.resetAddress = 7;
        ASSERT_EQ(upgrade::ParseConfigText(c.text, &info), c.ok);
        // For a failing text only the return value is checked; the fields are not read.
        if (!c.ok)
            continue;
        EXPECT_STREQ(info.firmwareVersion, "PN2100-SETR-0098a");
        EXPECT_EQ(info.resetAddress, c.resetFlag);
        EXPECT_EQ(info.ftpPort, 2100u);
    }
}

// Connect sets up lib_ with the real device transport over service_ and runs the whole chain.
// Requests and FTP commands are checked after it returns, so the sources are asked there. Info
// only reads back what Connect gathered.
class DeviceInfoChainTest : public UpgradeLibTest {
  protected:
    int32_t Connect(uint16_t httpPort) {
        const UpgradeLibSettings settings = Settings(UpgradeHttp_DeviceTransport, service_);
        EXPECT_EQ(UpgradeLib_Initial(&lib_, &settings), 0);
        const UpgradeConnectSettings device = Device(httpPort);
        return UpgradeLib_Connect(lib_, &device);
    }
    UpgradeDeviceInfo Info() {
        UpgradeDeviceInfo info{};
        EXPECT_EQ(UpgradeLib_GetDeviceInfo(lib_, &info), 0);
        return info;
    }
};

// The new form answers: nothing else is asked, neither over HTTP nor config.ini over FTP.
TEST_F(DeviceInfoChainTest, NewGetparamFormIsTheOnlyQuestion) {
    // This server only greets. An empty command list at the end shows the chain never logged in
    // for config.ini.
    ScriptedFtpServer ftp(Reply("220 Ready\r\n"), {}, kDefaultFtpPort);
    ScriptedHttpServer http({Answer(HttpOk(NewFormAnswer(2121)))});
    ASSERT_EQ(Connect(http.port()), 0);
    const UpgradeDeviceInfo info = Info();
    EXPECT_STREQ(info.firmwareVersion, "PN2100-SETR-0100a");
    EXPECT_EQ(info.resetAddress, 1u);
    EXPECT_EQ(info.ftpPort, 2121u);
    EXPECT_STREQ(info.serialNumber, "0002D1000001");
    EXPECT_EQ(RequestLines(http),
              std::vector<std::string>{"GET /cgi-bin/admin/getparam.cgi?system_info_firmwareversion&network_resetip&"
                                       "network_ftp_port&system_info_serialnumber"});
    EXPECT_TRUE(ftp.Commands().empty());
}

// Each later source is asked once the ones before it failed, and its answer is read in its own form.
TEST_F(DeviceInfoChainTest, LaterSourcesInTheirForms) {
    // A 70 KiB body (71680 bytes), above the cap the case name speaks of. It is handled like a
    // failed source, so the old form is asked next.
    const std::string over64k = HttpOk(std::string(70 * 1024, 'x'));
    const struct {
        const char* name;
        std::vector<std::string> answers;
        const char* version;
        uint32_t resetFlag;
        uint32_t ftpPort;
    } cases[] = {
        {"old getparam form", {kNotFound, HttpOk(kOldForm)}, "PN2100-SETR-0099a", 0, 2121},
        {"answer over the cap", {over64k, HttpOk(kOldForm)}, "PN2100-SETR-0099a", 0, 2121},
        {"configfile.cgi form 0",
         {kNotFound, kNotFound, HttpOk(ConfigText("firmwareversion", "resetip", "0", "localftpport"))},
         "PN2100-SETR-0098a", 1, 2100},
        {"configfile.cgi form 1",
         {kNotFound, kNotFound, HttpOk(ConfigText("software version", "install enabled", "YES", "ftp port"))},
         "PN2100-SETR-0098a", 0, 2100},
        {"parafile.html form 2",
         {kNotFound, kNotFound, HttpOk("<software version>\r\nbroken\r\n"),
          HttpOk(ConfigText("software version", "install enabled", "No", "local ftp port"))},
         "PN2100-SETR-0098a", 1, 2100},
    };
    // Each case gets a fresh server and a fresh library. lib_ is released at the end so the next
    // Connect can set it up again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ConnectionScript> scripts;
        for (const std::string& answer : c.answers)
            scripts.push_back(Answer(answer));
        ScriptedHttpServer http(scripts);
        ASSERT_EQ(Connect(http.port()), 0);
        const UpgradeDeviceInfo info = Info();
        EXPECT_STREQ(info.firmwareVersion, c.version);
        EXPECT_EQ(info.resetAddress, c.resetFlag);
        EXPECT_EQ(info.ftpPort, c.ftpPort);
        const std::vector<std::string> expected = {
            "GET /cgi-bin/admin/getparam.cgi?system_info_firmwareversion&network_resetip&network_ftp_port&"
            "system_info_serialnumber",
            "GET /cgi-bin/admin/getparam.cgi?system_firmwareversion&network_resetip&network_localftpport&"
            "system_serialnumber",
            "GET /cgi-bin/admin/configfile.cgi", "GET /setup/parafile.html"};
        // The requests must be exactly the first answers.size() entries of the fixed order. This
        // proves no source after the one that answered was asked.
        EXPECT_EQ(RequestLines(http), std::vector<std::string>(expected.begin(), expected.begin() + c.answers.size()));
        UpgradeLib_Release(&lib_);
    }
}

// No HTTP source answers: config.ini comes over FTP into the private folder, which goes afterwards; the
// working folder is never written.
TEST_F(DeviceInfoChainTest, ConfigIniOverFtpStaysInThePrivateFolder) {
    // TMPDIR points into temp so the private folder is made there. The working directory moves
    // into work so any file written relative to it would show up.
    ScopedTempDir work("upgrade-work"), temp("upgrade-tmp");
    ScopedEnv tmpdir("TMPDIR", temp.path());
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(work.path().c_str()), 0);
    const std::string config = ConfigText("software version", "install enabled", "NO", "ftp port");
    // After the greeting come the replies to login, TYPE and PASV in that order; the data
    // connection then carries the config text.
    ScriptedFtpServer ftp(Reply("220 Ready\r\n"), {Reply("331 Password required\r\n"), Reply("230 Logged in\r\n"),
                                                   Reply("200 Type set\r\n"), Passive(), SendData(config)},
                          kDefaultFtpPort);
    // Four 404s, one for each HTTP source, so the chain has to fall through to FTP.
    ScriptedHttpServer http({Answer(kNotFound), Answer(kNotFound), Answer(kNotFound), Answer(kNotFound)});
    const int32_t result = Connect(http.port());
    // The old directory is restored before the result is asserted, so a failing assertion does not
    // leave the process inside a folder that is about to be removed.
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(Info().ftpPort, 2100u);
    // "NO" in the FTP copy gives resetAddress 1, as in the table above.
    EXPECT_EQ(Info().resetAddress, 1u);
    std::string commands;
    for (const std::string& line : ftp.Commands())
        commands += line;
    // rfind with position 0 only matches at the start. The commands must therefore begin with this
    // sequence, and anything the client sends afterwards is allowed.
    EXPECT_EQ(commands.rfind("USER admin\r\nPASS secret\r\nTYPE I\r\nPASV\r\nRETR config.ini\r\n", 0), 0u) << commands;
    EXPECT_TRUE(FolderNames(work.path()).empty());
    // An empty temp folder shows the private folder was removed after config.ini was read.
    EXPECT_TRUE(FolderNames(temp.path()).empty());
}

// A refused connection ends the chain at the first source.
TEST_F(DeviceInfoChainTest, UnreachableHostEndsTheChainAtOnce) {
    // Binding loopback with port 0 lets the system pick a free port. Closing the socket leaves
    // that port with no listener, so a connection to it is refused.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    close(probe); // nothing listens on the port any more
    // Wraps the real device transport and counts its calls. The object itself is handed in as the
    // transport context.
    struct Counting {
        AsyncService* service;
        int calls = 0;
        static int32_t Transport(void* self, const UpgradeConnectSettings* device, const char* url,
                                 uint32_t timeoutMs, char* reply, uint32_t* inOutSize) {
            auto* counting = static_cast<Counting*>(self);
            ++counting->calls;
            return UpgradeHttp_DeviceTransport(counting->service, device, url, timeoutMs, reply, inOutSize);
        }
    } counting{service_};
    const UpgradeLibSettings settings = Settings(Counting::Transport, &counting);
    ASSERT_EQ(UpgradeLib_Initial(&lib_, &settings), 0);
    const UpgradeConnectSettings device = Device(ntohs(address.sin_port));
    const int32_t result = UpgradeLib_Connect(lib_, &device);
    // Both the immediate and the deferred connect error are accepted.
    EXPECT_TRUE(result == OS_E_CONNECT || result == OS_E_CONNECT_LATER) << std::hex << result;
    // A single call shows the chain stopped at the first source instead of trying the others.
    EXPECT_EQ(counting.calls, 1);
}

} // namespace
} // namespace upgrade_test

// A legacy device's config.ini against scripted HTTP and FTP servers on loopback: the order of the load's
// sources, the FTP port read from the setup pages, the save by FTP, the private work file and the busy flag.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/os_result.h"
#include "devctl/legacy/config_ini.h"
#include "devctl/legacy/legacy_device.h"
#include "tests/devlegacy/legacy_test_peers.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/scripted_ftp_server.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/wait_until.h"

namespace {

using test_support::Answer;
using test_support::ConnectionScript;
using test_support::ScriptedFtpServer;
using test_support::ScriptedHttpServer;

// The FTP port tried when no port has been learned. A scripted server bound to it is where the
// device connects by default.
constexpr uint16_t kDefaultFtpPort = 21;
// CR LF line ends, which the save test expects back as LF alone.
const std::string kConfig = "[SYSTEM]\r\n<host name>\r\ncam\r\n[NETWORK]\r\n<ip address>\r\n10.0.0.9\r\n";

// Each script answers one connection with this whole response.
ConnectionScript Ok(const std::string& body) {
    return Answer("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + body);
}

ConnectionScript NotFound() {
    return Answer("HTTP/1.0 404 Not Found\r\n\r\n");
}

// The ftpport input is the field the load reads the FTP port from. An empty ftpInput gives a page
// without it.
std::string NetworkPage(const std::string& ftpInput) {
    return "<html><form><input type=text name=\"ipaddr\" value=\"10.0.0.9\">" + ftpInput + "</form></html>";
}

// The name is unquoted and the value quoted, so reading the port has to handle both forms of
// attribute.
std::string FtpPortInput(const std::string& value) {
    return "<input type=text name=ftpport value=\"" + value + "\" size=5>";
}

// The first line of each request the server received.
std::vector<std::string> RequestLines(ScriptedHttpServer* server) {
    std::vector<std::string> lines;
    for (const auto& connection : server->Connections()) {
        for (const std::string& request : connection.requests)
            lines.push_back(request.substr(0, request.find("\r\n")));
    }
    return lines;
}

// Every device works in a runtime directory of the test's own.
class LegacyDeviceConfig : public ::testing::Test {
  protected:
    // Closing here also frees a device left open when an ASSERT ends a test early.
    void TearDown() override {
        if (device_)
            LegacyDevice_Close(&device_);
    }

    // The device is kept in device_ so TearDown can close it. The busy test passes a short timeout
    // so that its silent server ends the load quickly.
    LegacyDevice* Open(uint16_t httpPort, uint32_t timeoutMs = 5000) {
        const ServerInfo info = legacy_test::DeviceAt(httpPort, timeoutMs);
        EXPECT_EQ(LegacyDevice_Open(&info, &device_), OS_OK);
        return device_;
    }

    std::string Value(const char* section, const char* item) {
        char value[128];
        // The size goes in as the buffer's capacity of 128 bytes.
        uint32_t size = sizeof value;
        const int32_t result =
            LegacyDevice_GetConfigValue(device_, section, item, CONFIG_INI_NO_INDEX, value, &size);
        // A failed read gives "error N", so a mismatch shows the result code in the assertion
        // message.
        return result == OS_OK ? std::string(value) : "error " + std::to_string(result);
    }

    uint32_t FtpPort() {
        // Starting from 1 rather than 0 means a reported 0 must have come from the call.
        uint32_t port = 1;
        EXPECT_EQ(LegacyDevice_GetFtpPort(device_, &port), OS_OK);
        return port;
    }

    // The work files in the program's runtime directory.
    std::vector<std::string> WorkFiles() {
        std::vector<std::string> files;
        // XDG_RUNTIME_DIR points at the fixture's own temp directory, so work files from other
        // runs are not counted.
        const std::string folder = runtime_.path() + "/setrova";
        if (DIR* dir = opendir(folder.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                // rfind with position 0 works as a starts-with test.
                if (std::string(entry->d_name).rfind("legacy-config-", 0) == 0)
                    files.push_back(folder + "/" + entry->d_name);
            }
            closedir(dir);
        }
        return files;
    }

    // runtime_ is built before runtimeVariable_, which reads its path. Members are destroyed in
    // reverse order, so the variable is restored before the directory is removed.
    ScopedTempDir runtime_{"devlegacy"};
    ScopedEnv runtimeVariable_{"XDG_RUNTIME_DIR", runtime_.path()};
    LegacyDevice* device_ = nullptr;
};

TEST_F(LegacyDeviceConfig, ReadsTheConfigurationCgi) {
    ScriptedHttpServer http({Ok(kConfig)});
    LegacyDevice* device = Open(http.port());
    ASSERT_EQ(LegacyDevice_LoadConfig(device), OS_OK);
    EXPECT_EQ(Value("network", "ip address"), "10.0.0.9");
    // When the CGI answers, no other page is requested.
    EXPECT_EQ(RequestLines(&http), std::vector<std::string>{"GET /cgi-bin/admin/configfile.cgi HTTP/1.0"});
}

TEST_F(LegacyDeviceConfig, TakesTheTextAreaOfTheParameterFilePageWhenTheCgiIsMissing) {
    // A 404 from the CGI sends the load to parafile.html, and the content of its textarea is taken
    // as the file.
    ScriptedHttpServer http(
        {NotFound(), Ok("<textarea name=\"para\" rows=30 readonly>" + kConfig + "</textarea>")});
    LegacyDevice* device = Open(http.port());
    ASSERT_EQ(LegacyDevice_LoadConfig(device), OS_OK);
    EXPECT_EQ(Value("SYSTEM", "host name"), "cam");
    EXPECT_EQ(RequestLines(&http), (std::vector<std::string>{"GET /cgi-bin/admin/configfile.cgi HTTP/1.0",
                                                             "GET /setup/parafile.html HTTP/1.0"}));
}

TEST_F(LegacyDeviceConfig, FetchesByFtpOnPort21WhenNeitherPageHasIt) {
    ScriptedHttpServer http({NotFound(), NotFound()});
    ScriptedFtpServer ftp(legacy_test::Greeting(), legacy_test::ServeFile(kConfig), kDefaultFtpPort);
    LegacyDevice* device = Open(http.port());
    ASSERT_EQ(LegacyDevice_LoadConfig(device), OS_OK);
    EXPECT_EQ(Value("NETWORK", "ip address"), "10.0.0.9");
    // Both pages are tried before FTP.
    EXPECT_EQ(RequestLines(&http).size(), 2u);
    // Reaching FTP on the default port teaches no port, so GetFtpPort reports 0.
    EXPECT_EQ(FtpPort(), 0u);
}

// Nothing answers on port 21: the port is read from the network page, else from the mail/FTP page.
TEST_F(LegacyDeviceConfig, LearnsTheFtpPortFromTheSetupPages) {
    for (bool onMailPage : {false, true}) {
        SCOPED_TRACE(onMailPage ? "mail/FTP page" : "network page");
        // This server listens on a port of its own, not 21, so the load can only reach it through
        // a port read from a page.
        ScriptedFtpServer ftp(legacy_test::Greeting(), legacy_test::ServeFile(kConfig));
        const std::string input = FtpPortInput(std::to_string(ftp.port()));
        std::vector<ConnectionScript> scripts = {NotFound(), NotFound()};
        if (onMailPage) {
            // A network page without the ftpport input sends the load on to the mail/FTP page. The
            // last request line shows which page supplied the port.
            scripts.push_back(Ok(NetworkPage("")));
            scripts.push_back(Ok(NetworkPage(input)));
        } else {
            scripts.push_back(Ok(NetworkPage(input)));
        }
        ScriptedHttpServer http(scripts);
        LegacyDevice* device = Open(http.port());
        ASSERT_EQ(LegacyDevice_LoadConfig(device), OS_OK);
        EXPECT_EQ(Value("SYSTEM", "host name"), "cam");
        EXPECT_EQ(FtpPort(), ftp.port());
        EXPECT_EQ(RequestLines(&http).back(),
                  onMailPage ? "GET /setup/mailftp.html HTTP/1.0" : "GET /setup/network.html HTTP/1.0");
        // Closing before the next round matters because the next Open writes over device_.
        LegacyDevice_Close(&device_);
    }
}

TEST_F(LegacyDeviceConfig, RefusesAPortThatIsNoPort) {
    // "70000" is above 65535, "abc" is not a number and 0 is no port, so each ends the load with
    // LEGACY_E_NO_FTP_PORT.
    for (const char* bad : {"70000", "abc", "0"}) {
        SCOPED_TRACE(bad);
        ScriptedHttpServer http({NotFound(), NotFound(), Ok(NetworkPage(FtpPortInput(bad))), NotFound()});
        LegacyDevice* device = Open(http.port());
        EXPECT_EQ(LegacyDevice_LoadConfig(device), LEGACY_E_NO_FTP_PORT);
        EXPECT_EQ(FtpPort(), 0u);
        // A failed load leaves nothing loaded, so reads report LEGACY_E_NOT_OPENED.
        EXPECT_EQ(Value("SYSTEM", "host name"), "error " + std::to_string(LEGACY_E_NOT_OPENED));
        LegacyDevice_Close(&device_);
    }
}

TEST_F(LegacyDeviceConfig, ReportsARefusedFtpLogin) {
    // The FTP server starts first so its port can be written into the network page.
    ScriptedFtpServer ftp(legacy_test::Greeting(), legacy_test::RefusedLogin());
    ScriptedHttpServer http(
        {NotFound(), NotFound(), Ok(NetworkPage(FtpPortInput(std::to_string(ftp.port()))))});
    LegacyDevice* device = Open(http.port());
    EXPECT_EQ(LegacyDevice_LoadConfig(device), LEGACY_E_FTP_REFUSED);
}

TEST_F(LegacyDeviceConfig, EndsAtAnHttpFailureOtherThanAMissingCgi) {
    const std::string refusal = "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"cam\"\r\n\r\n";
    ScriptedHttpServer http({Answer(refusal), Answer(refusal)});
    LegacyDevice* device = Open(http.port());
    // A 401 ends the load with LEGACY_TRANSPORT_E_AUTH. Unlike a 404, it does not lead on to
    // parafile.html.
    EXPECT_EQ(LegacyDevice_LoadConfig(device), LEGACY_TRANSPORT_E_AUTH);
    // The second 401 answers the retry that carries credentials.
    EXPECT_EQ(RequestLines(&http).size(), 2u); // the request without and with credentials, nothing after
}

TEST_F(LegacyDeviceConfig, SavesTheChangedFileWithTidyLineEnds) {
    ScriptedHttpServer http({Ok(kConfig)});
    LegacyDevice* device = Open(http.port());
    ASSERT_EQ(LegacyDevice_LoadConfig(device), OS_OK);
    // The lower-case section name finds NETWORK. The DDNS write then appends a section that did
    // not exist.
    ASSERT_EQ(LegacyDevice_SetConfigValue(device, "network", "ip address", CONFIG_INI_NO_INDEX, "10.0.0.20"),
              OS_OK);
    ASSERT_EQ(LegacyDevice_SetConfigValue(device, "DDNS", "enable", CONFIG_INI_NO_INDEX, "YES"), OS_OK);
    // The FTP server starts only after the load, so the load came from HTTP alone and the save
    // opens a connection of its own.
    ScriptedFtpServer ftp(legacy_test::Greeting(), legacy_test::TakeFile(), kDefaultFtpPort);
    ASSERT_EQ(LegacyDevice_SaveConfig(device), OS_OK);
    // WaitFinished lets the server finish storing the file before Stored is read.
    ASSERT_TRUE(ftp.WaitFinished(5000));
    ASSERT_EQ(ftp.Stored().size(), 1u);
    // The stored file has LF after every line and a blank line before the appended section.
    EXPECT_EQ(ftp.Stored()[0],
              "[SYSTEM]\n<host name>\ncam\n[NETWORK]\n<ip address>\n10.0.0.20\n\n[DDNS]\n<enable>\nYES\n");
}

// A file that came over HTTP teaches no port: the save goes where the file says the FTP server listens.
TEST_F(LegacyDeviceConfig, SavesOnThePortTheConfigurationNames) {
    ScriptedFtpServer ftp(legacy_test::Greeting(), legacy_test::TakeFile());
    // The "ftp port" item names this server's port. Since nothing answers on 21, a successful save
    // shows the port was taken from the loaded text.
    const std::string config = "[NETWORK]\n<ftp port>\n" + std::to_string(ftp.port()) + "\n";
    ScriptedHttpServer http({Ok(config)});
    LegacyDevice* device = Open(http.port());
    ASSERT_EQ(LegacyDevice_LoadConfig(device), OS_OK);
    ASSERT_EQ(LegacyDevice_SaveConfig(device), OS_OK);
    ASSERT_TRUE(ftp.WaitFinished(5000));
    // The config already ends its lines in LF alone, so it is stored byte for byte.
    EXPECT_EQ(ftp.Stored(), std::vector<std::string>{config});
}

TEST_F(LegacyDeviceConfig, AFailedSaveConnectionRemovesTheWorkFile) {
    ScriptedHttpServer http({Ok(kConfig)});
    LegacyDevice* device = Open(http.port());
    EXPECT_EQ(LegacyDevice_SaveConfig(device), LEGACY_E_NOT_OPENED); // nothing loaded yet
    ASSERT_EQ(LegacyDevice_LoadConfig(device), OS_OK);
    // The load has created one work file.
    ASSERT_EQ(WorkFiles().size(), 1u);
    // Nothing listens on port 21 in the test's network namespace.
    EXPECT_EQ(LegacyDevice_SaveConfig(device), LEGACY_TRANSPORT_E_OPEN);
    // A failed save deletes the work file and drops the loaded text, so later saves and sets
    // report LEGACY_E_NOT_OPENED until another load.
    EXPECT_TRUE(WorkFiles().empty());
    EXPECT_EQ(LegacyDevice_SaveConfig(device), LEGACY_E_NOT_OPENED);
    EXPECT_EQ(LegacyDevice_SetConfigValue(device, "SYSTEM", "host name", CONFIG_INI_NO_INDEX, "x"),
              LEGACY_E_NOT_OPENED);
}

// The work file holds the device's passwords: only its owner may read it, and it goes with the device.
TEST_F(LegacyDeviceConfig, KeepsThePrivateWorkFileUntilClosed) {
    ScriptedHttpServer http({Ok(kConfig)});
    LegacyDevice* device = Open(http.port());
    ASSERT_EQ(LegacyDevice_LoadConfig(device), OS_OK);
    ASSERT_EQ(LegacyDevice_SetConfigValue(device, "SYSTEM", "root password", CONFIG_INI_NO_INDEX, "s3cret"),
              OS_OK);
    const std::vector<std::string> files = WorkFiles();
    ASSERT_EQ(files.size(), 1u);
    struct stat info {};
    ASSERT_EQ(stat(files[0].c_str(), &info), 0);
    // Mode 0600 lets only the owner read and write the file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::stringstream content;
    content << std::ifstream(files[0]).rdbuf();
    // The set reaches the work file at once, before any save, with LF line ends.
    EXPECT_NE(content.str().find("<root password>\ns3cret\n"), std::string::npos);
    ASSERT_EQ(LegacyDevice_Close(&device_), OS_OK);
    // Closing the device removes its work file.
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(LegacyDeviceConfig, RunsOneLongOperationAtATime) {
    ConnectionScript silent;
    // The server accepts the connection and never replies, holding the load in its request until
    // the 1500 ms timeout.
    silent.neverAnswer = true;
    ScriptedHttpServer http({silent});
    LegacyDevice* device = Open(http.port(), 1500);
    int32_t loadResult = OS_OK;
    std::thread load([&] { loadResult = LegacyDevice_LoadConfig(device); });
    // Waiting for the request makes sure the load is under way before the other calls run.
    const bool requested = WaitUntil([&] { return !RequestLines(&http).empty(); }, std::chrono::seconds(5));
    EXPECT_TRUE(requested);
    // While the load runs, the other load, the save and the set are each refused with
    // LEGACY_E_BUSY rather than made to wait.
    EXPECT_EQ(LegacyDevice_LoadConfig(device), LEGACY_E_BUSY);
    EXPECT_EQ(LegacyDevice_SaveConfig(device), LEGACY_E_BUSY);
    EXPECT_EQ(LegacyDevice_SetConfigValue(device, "SYSTEM", "host name", CONFIG_INI_NO_INDEX, "x"),
              LEGACY_E_BUSY);
    load.join();
    // The load ends by timeout once the 1500 ms given to Open have passed.
    EXPECT_EQ(loadResult, LEGACY_TRANSPORT_E_TIMEOUT);
}

} // namespace

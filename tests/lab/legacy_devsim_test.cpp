// Simulated legacy devices (families 1 to 4) seen from the pc namespace with raw HTTP and curl's FTP: the
// legacy probe's answers, config.ini where each family serves it and by FTP on the port its setup page shows,
// an uploaded config.ini served back and applied by the family's reset, the family's system and security
// CGIs with the family's restore, and firmware plus a reset asked for by an uploaded config.ini.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "lab/labkit/device_lab.h"
#include "lab/labkit/firmware_fixtures.h"
#include "tests/support/lab_current.h"
#include "tests/support/raw_http.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using namespace std::chrono_literals;
using rawhttp::Body;
using rawhttp::Get;
using rawhttp::Post;
using rawhttp::Send;
using rawhttp::Status;

// Used as the user in both the Basic login header and curl's login.
constexpr char kUser[] = "root";
constexpr char kFactoryPassword[] = "labpass";
// Sent percent-encoded: the device must decode "&" and the blank.
constexpr char kNewPassword[] = "n&w pass";
// The form of kNewPassword sent in CGI requests; the CGI test also searches requests for it to
// find the one that changes the password.
constexpr char kNewPasswordEncoded[] = "n%26w%20pass";
constexpr char kNewHostName[] = "Gate cam";
constexpr uint16_t kHttpPort = 80;
constexpr uint16_t kMovedHttpPort = 8080; // where an uploaded config.ini moves the device's CGIs
// Written into the firmware image and later expected in config.ini and in the device's
// firmware-version parameter.
constexpr char kFirmwareVersion[] = "QN3140-LAB-0200";
constexpr int kHttpOk = 200;
constexpr int kHttpUnauthorized = 401;
constexpr int kHttpNotFound = 404;

// Bounds of the waits: the devices stay down 300 ms; vsftpd starts within a second.
constexpr std::chrono::milliseconds kEventBudget = 15s;
// How long Connects tries before it counts a port as not listening.
constexpr auto kProbeBudget = 1500ms;
// The limit on the whole curl process, above curl's own ten-second --max-time.
constexpr auto kCurlLimit = 20s;

// One device of each family as its fixture describes it.
struct Family {
    // Gives the host name "Legacy-n" the probe expects and the last digits of the family's MACs
    // and addresses.
    int number;
    const char* fixture;
    const char* model;
    const char* configSource; // the path that serves config.ini, "" when only FTP does
    const char* portPage;     // the page that shows the FTP port, "" when none does
    const char* portInput;    // that page's input, exactly
    // Must equal the value shown in portInput; family 3 shows no page and uses 21.
    uint16_t ftpPort;
    // Raw HTTP requests without a login; WithLogin adds root's header before each is sent.
    std::string resetRequest;
    std::string restoreRequest;
    // The family's system and security CGIs: host name "Gate cam", date 2026/02/03, time 04:05:06 and the
    // new password.
    std::vector<std::string> hostAndPasswordRequests;
};

// Built once as a function-local static; family 3 serves config.ini from a setup page and shows no
// FTP port, and family 4 serves it only by FTP.
const std::vector<Family>& Families() {
    static const std::vector<Family> families = {
        {1,
         "legacy-family1.params",
         "QN7120",
         "/cgi-bin/admin/configfile.cgi",
         "/setup/network.html",
         "<input type=\"text\" name=\"ftpport\" value=\"21\" size=\"5\">",
         21,
         Get("/cgi-bin/admin/setparam.cgi?system_reset=1"),
         Get("/cgi-bin/admin/setparam.cgi?system_restore=1"),
         {Get(std::string("/cgi-bin/admin/setparam.cgi?System_hostname=Gate%20cam&System_date=2026/02/03&"
                          "System_time=04:05:06&Security_userpass_0=") +
              kNewPasswordEncoded)}},
        {2,
         "legacy-family2.params",
         "QN6130",
         "/cgi-bin/admin/configfile.cgi",
         "/setup/network.html",
         "<input type=text name=ftpport value=2121 size=5>",
         2121,
         Get("/cgi-bin/admin/setparam.cgi?system_reset=1"),
         Get("/cgi-bin/admin/setparam.cgi?system_restore=1"),
         {Get(std::string("/cgi-bin/admin/setparam.cgi?system_date=2026/02/03&system_time=04:05:06&"
                          "System_hostname=Gate%20cam&security.userpass.0=") +
              kNewPasswordEncoded)}},
        {3,
         "legacy-family3.params",
         "QN3140",
         "/setup/parafile.html",
         "",
         "",
         21,
         Get("/setup/reset.cgi"),
         Get("/setup/restore.cgi"),
         {Post("/setup/system.cgi", "method=manu&date=2026/02/03&time=04:05:06&host=Gate%20cam"),
          Post("/setup/security.cgi", std::string("rootpass=") + kNewPasswordEncoded)}},
        {4,
         "legacy-family4.params",
         "QN2150",
         "",
         "/setup/mailftp.html",
         "<input type=\"text\" name=\"ftpport\" value=\"2100\" size=\"5\">",
         2100,
         Get("/cgi-bin/reset.cgi"),
         Post("/cgi-bin/factory.cgi", "restart=go"),
         {Get("/cgi-bin/system.cgi?host=Gate%20cam&date=2026/02/03&time=04:05:06"),
          Get(std::string("/cgi-bin/security.cgi?rootpass=") + kNewPasswordEncoded)}},
    };
    return families;
}

// The devices of one family: one for the uploads, moved to `movedAddress` by its new config.ini, one for the
// system CGIs.
struct FamilyDevices {
    std::string uploadMac, uploadAddress, movedAddress, cgiMac, cgiAddress;
};

FamilyDevices DevicesOf(const Family& family) {
    const std::string n = std::to_string(family.number);
    return {"00AA4400000" + n, "10.61.20." + n, "10.61.20.2" + n, "00AA4400001" + n, "10.61.20.1" + n};
}

// A family-3 device (an older model) for the firmware upload, which gets a lease when it comes back with
// "install enabled" YES.
constexpr char kFlashMac[] = "00AA44000005";
constexpr char kFlashAddress[] = "10.61.20.5";
// The address the flash device is expected to come back at after its reset.
constexpr char kFlashLease[] = "10.61.20.35";

// Standard Base64 with "=" padding; for example "M" gives the group 0x4D0000, digits 19 and 16, so
// "TQ==".
std::string Base64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        // Each group holds up to three bytes, the first in bits 16–23; missing bytes stay zero and
        // their digits become "=".
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (left > 1)
            group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (left > 2)
            group |= static_cast<uint8_t>(bytes[i + 2]);
        text += kDigits[group >> 18 & 63];
        text += kDigits[group >> 12 & 63];
        text += left > 1 ? kDigits[group >> 6 & 63] : '=';
        text += left > 2 ? kDigits[group & 63] : '=';
    }
    return text;
}

std::string Login(const std::string& password) {
    // A full header line with its CRLF, ready to sit among the request's headers.
    return "Authorization: Basic " + Base64(std::string(kUser) + ":" + password) + "\r\n";
}

// The request with root's login added to its header.
std::string WithLogin(const std::string& request, const std::string& password) {
    // The first "\r\n" ends the request line, so the login goes right after it, before the other
    // headers and any body.
    const size_t headerEnd = request.find("\r\n") + 2;
    return request.substr(0, headerEnd) + Login(password) + request.substr(headerEnd);
}

int StatusOf(const std::string& address, const std::string& request, const std::string& password) {
    // Always uses port 80, so it cannot reach a device whose config.ini moved its CGIs.
    return Status(Send(address, kHttpPort, WithLogin(request, password)).reply);
}

std::string SysInfo(const std::string& address, const std::string& password = kFactoryPassword,
                    uint16_t port = kHttpPort) {
    // Returns only the body; callers check it for lines such as "HostName=".
    return Body(Send(address, port, Get("/cgi-bin/sysinfo.cgi", Login(password))).reply);
}

// curl with the login given on its standard input, so no password shows in a process list.
ProgramRun Curl(const std::vector<std::string>& arguments, const std::string& password) {
    // "--config -" makes curl read options from standard input, where the login line is passed.
    std::vector<std::string> argv = {"curl", "--silent", "--show-error", "--max-time", "10", "--config", "-"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The input is one curl config line of the form user = "root:password".
    return RunProgram(argv, kCurlLimit, std::string("user = \"") + kUser + ":" + password + "\"\n");
}

std::string FtpUrl(const std::string& address, uint16_t port, const std::string& file) {
    return "ftp://" + address + ":" + std::to_string(port) + "/" + file;
}

std::string FtpGet(const std::string& address, uint16_t port,
                   const std::string& password = kFactoryPassword) {
    const ProgramRun run = Curl({FtpUrl(address, port, "config.ini")}, password);
    // A failed download is a nonfatal failure; the output is still returned, so a later comparison
    // also fails.
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

void FtpPut(const std::string& address, uint16_t port, const std::string& file,
            const std::string& localPath) {
    const ProgramRun run = Curl({"--upload-file", localPath, FtpUrl(address, port, file)}, kFactoryPassword);
    EXPECT_EQ(run.status, 0) << run.err;
}

void WriteFile(const std::string& path, const std::string& text) {
    // Binary mode writes the "\n" endings exactly as given.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The config.ini text with the line under "<item>" replaced, as a client edits it.
std::string WithItem(std::string text, const std::string& item, const std::string& value) {
    // Expects LF lines, as the served config.ini is matched here and by HasItem; only the first
    // "<item>" heading is used.
    const std::string heading = "<" + item + ">\n";
    const size_t at = text.find(heading);
    EXPECT_NE(at, std::string::npos) << item;
    if (at == std::string::npos)
        return text;
    const size_t valueStart = at + heading.size();
    // The value runs to the next '\n'; for example "<host name>\nLegacy-1\n" becomes "<host
    // name>\nGate cam\n".
    return text.replace(valueStart, text.find('\n', valueStart) - valueStart, value);
}

bool HasItem(const std::string& text, const std::string& item, const std::string& value) {
    // Matches the heading and the exact value line, so a value that only starts the same way does
    // not count.
    return text.find("<" + item + ">\n" + value + "\n") != std::string::npos;
}

class LegacyDevsimTest : public ::testing::Test {
  protected:
    // One simulator serves the whole suite: two devices per family plus the flash device, all with
    // Basic auth, FTP and a 300 ms reboot.
    static void SetUpTestSuite() {
        lab_ = lab::Current();
        const std::string common =
            std::string(" auth=basic password=") + kFactoryPassword + " ftp reboot-ms=300";
        lab::DeviceSimulator::Options options;
        for (const Family& family : Families()) {
            const FamilyDevices devices = DevicesOf(family);
            const std::string params = " params=" + lab::FixturePath(family.fixture);
            options.deviceLines.push_back("mac=" + devices.uploadMac + " address=" + devices.uploadAddress +
                                          common + params);
            options.deviceLines.push_back("mac=" + devices.cgiMac + " address=" + devices.cgiAddress +
                                          common + params);
        }
        // dhcp-address is the lease the flash device gets when it comes back with "install
        // enabled" YES; its params come from the inline fixture below.
        options.deviceLines.push_back(std::string("mac=") + kFlashMac + " address=" + kFlashAddress + common +
                                      " dhcp-address=" + kFlashLease + " params=flash.params");
        // A family-3 device told to take the setparam form too.
        options.fixtures = {
            {"flash.params", "legacy_config_template='" + lab::FixturePath("legacy-family3.ini") +
                                 "'\r\nsystem_info_modelname='QN3140'\r\nlegacy_setparam='yes'\r\n"}};
        std::string error;
        // The suite owns the released pointer and deletes it in TearDownTestSuite.
        simulator_ = lab::DeviceSimulator::Start(lab_, lab_.nsDev1, options, &error).release();
        ASSERT_NE(simulator_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete simulator_;
        simulator_ = nullptr;
    }
    // A failed start in SetUpTestSuite only ends that function, so each test checks again and
    // stops here.
    void SetUp() override { ASSERT_NE(simulator_, nullptr); }

    // Sends the request and waits until the device is back at `address`.
    static void RebootTo(const std::string& mac, const std::string& from, const std::string& request,
                         const std::string& address, const std::string& password) {
        // The mark is taken before the request so the "up" event of this reboot is among those
        // searched.
        const size_t mark = simulator_->EventCount();
        EXPECT_EQ(StatusOf(from, request, password), kHttpOk);
        WaitUp(mac, mark, address);
    }
    static void WaitUp(const std::string& mac, size_t mark, const std::string& address) {
        lab::DeviceSimulator::Event up;
        // A fatal failure here ends only WaitUp; the calling test goes on.
        ASSERT_TRUE(simulator_->WaitForEvent(mac, "up", mark, kEventBudget, &up)) << mac;
        EXPECT_EQ(up.address, address) << mac;
    }

    static lab::LabEnvironment lab_;
    static lab::DeviceSimulator* simulator_;
};

lab::LabEnvironment LegacyDevsimTest::lab_;
lab::DeviceSimulator* LegacyDevsimTest::simulator_ = nullptr;

// Families 1 and 2 (model digit 4 or higher) have the setparam form; a fixture can give it to the others.
TEST_F(LegacyDevsimTest, EachFamilyAnswersTheLegacyProbe) {
    for (const Family& family : Families()) {
        SCOPED_TRACE(family.model);
        const std::string address = DevicesOf(family).cgiAddress;
        const std::string head = std::string("Model=") + family.model + "\r\nHostName=Legacy-" +
                                 std::to_string(family.number) + "\r\n";
        const std::string info = SysInfo(address);
        // The reply must begin with the model and host-name lines, in that order.
        EXPECT_EQ(info.compare(0, head.size(), head), 0) << info;
        EXPECT_NE(info.find("\r\nCameraNumber=1\r\n"), std::string::npos) << info;
        // No family has getparam, which sets these devices apart from current models.
        EXPECT_EQ(StatusOf(address, Get("/cgi-bin/admin/getparam_cache.cgi"), kFactoryPassword),
                  kHttpNotFound);
        EXPECT_EQ(StatusOf(address, Get("/cgi-bin/admin/getparam.cgi"), kFactoryPassword), kHttpNotFound);
        EXPECT_EQ(StatusOf(address, Get("/cgi-bin/sysinfo.cgi"), "wrong"), kHttpUnauthorized);
        // An empty setparam query gives 200 only where the family has the form.
        EXPECT_EQ(StatusOf(address, Get("/cgi-bin/admin/setparam.cgi?"), kFactoryPassword),
                  family.number <= 2 ? kHttpOk : kHttpNotFound);
    }
    // The flash device is family 3 but gets setparam from its fixture.
    EXPECT_EQ(StatusOf(kFlashAddress, Get("/cgi-bin/admin/setparam.cgi?"), kFactoryPassword), kHttpOk);
}

TEST_F(LegacyDevsimTest, ConfigIniIsServedWhereTheFamilyServesItAndByFtpOnTheShownPort) {
    // Family 3's page must hold config.ini inside exactly this read-only textarea.
    const std::string textAreaOpen = "<textarea name=\"parafile\" rows=\"40\" cols=\"80\" readonly>";
    for (const Family& family : Families()) {
        SCOPED_TRACE(family.model);
        const std::string address = DevicesOf(family).cgiAddress;
        const std::string file = FtpGet(address, family.ftpPort);
        EXPECT_TRUE(HasItem(file, "host name", "Legacy-" + std::to_string(family.number))) << file;
        EXPECT_TRUE(HasItem(file, "ip address", address)) << file;
        EXPECT_TRUE(HasItem(file, "ftp port", std::to_string(family.ftpPort))) << file;

        const std::string cgi =
            Send(address, kHttpPort, Get("/cgi-bin/admin/configfile.cgi", Login(kFactoryPassword))).reply;
        const std::string page =
            Send(address, kHttpPort, Get("/setup/parafile.html", Login(kFactoryPassword))).reply;
        // Both sources are asked of every family; only the one named in configSource may answer
        // 200, and its body must equal the FTP file.
        const std::string source = family.configSource;
        EXPECT_EQ(Status(cgi), source == "/cgi-bin/admin/configfile.cgi" ? kHttpOk : kHttpNotFound);
        EXPECT_EQ(Status(page), source == "/setup/parafile.html" ? kHttpOk : kHttpNotFound);
        if (source == "/cgi-bin/admin/configfile.cgi") {
            EXPECT_EQ(Body(cgi), file);
        }
        if (source == "/setup/parafile.html") {
            EXPECT_NE(Body(page).find(textAreaOpen + file + "</textarea>"), std::string::npos) << Body(page);
        }

        for (const char* setupPage : {"/setup/network.html", "/setup/mailftp.html"}) {
            const std::string body =
                Body(Send(address, kHttpPort, Get(setupPage, Login(kFactoryPassword))).reply);
            // The page that shows "ftpport" must be the family's portPage; family 3's is "", so
            // neither page may show it.
            const bool shown = body.find("ftpport") != std::string::npos;
            EXPECT_EQ(shown, setupPage == std::string(family.portPage)) << setupPage << "\n" << body;
            if (shown) {
                EXPECT_NE(body.find(family.portInput), std::string::npos) << body;
            }
        }
    }
}

// The login takes the uploaded root password at once (the client logs in with it next); the rest waits for
// the family's reset.
TEST_F(LegacyDevsimTest, UploadedConfigIniIsServedBackAndAppliedByTheFamilyReset) {
    ScopedTempDir dir("legacy-upload");
    for (const Family& family : Families()) {
        SCOPED_TRACE(family.model);
        const FamilyDevices devices = DevicesOf(family);
        std::string edited = FtpGet(devices.uploadAddress, family.ftpPort);
        edited = WithItem(edited, "host name", kNewHostName);
        edited = WithItem(edited, "ip address", devices.movedAddress);
        // Index 0 in "user password" holds root's password.
        edited = WithItem(edited, "user password", std::string("(0)") + kNewPassword);
        edited = WithItem(edited, "http port", std::to_string(kMovedHttpPort));
        const std::string local = dir.path() + "/config-" + std::to_string(family.number) + ".ini";
        WriteFile(local, edited);
        // Marked before the upload so the "config-upload" event it causes is found.
        const size_t mark = simulator_->EventCount();
        FtpPut(devices.uploadAddress, family.ftpPort, "config.ini", local);
        ASSERT_TRUE(simulator_->WaitForEvent(devices.uploadMac, "config-upload", mark, kEventBudget));
        // The upload is served back byte for byte, and FTP already needs the new password.
        EXPECT_EQ(FtpGet(devices.uploadAddress, family.ftpPort, kNewPassword), edited);
        // The factory password is refused at once, but the host name stays "Legacy-" until the
        // reset.
        EXPECT_EQ(StatusOf(devices.uploadAddress, Get("/cgi-bin/sysinfo.cgi"), kFactoryPassword),
                  kHttpUnauthorized);
        EXPECT_NE(SysInfo(devices.uploadAddress, kNewPassword).find("HostName=Legacy-"), std::string::npos);

        // The reset goes to the old address with the new password; the device must come up at
        // movedAddress.
        RebootTo(devices.uploadMac, devices.uploadAddress, family.resetRequest, devices.movedAddress,
                 kNewPassword);
        // After the reset the CGIs answer on 8080 and show the uploaded host name.
        EXPECT_NE(SysInfo(devices.movedAddress, kNewPassword, kMovedHttpPort)
                      .find(std::string("\r\nHostName=") + kNewHostName + "\r\n"),
                  std::string::npos);
        // Neither address answers on port 80 any more.
        EXPECT_FALSE(rawhttp::Connects(devices.movedAddress, kHttpPort, kProbeBudget));
        EXPECT_FALSE(rawhttp::Connects(devices.uploadAddress, kHttpPort, kProbeBudget));
        // The edit leaves "ftp port" as it was, so FTP at the moved address uses the same port.
        EXPECT_EQ(FtpGet(devices.movedAddress, family.ftpPort, kNewPassword), edited);
    }
}

TEST_F(LegacyDevsimTest, SystemCgisChangeHostNameAndPasswordUntilTheFamilyRestore) {
    for (const Family& family : Families()) {
        SCOPED_TRACE(family.model);
        const FamilyDevices devices = DevicesOf(family);
        std::string password = kFactoryPassword;
        const size_t mark = simulator_->EventCount();
        for (const std::string& request : family.hostAndPasswordRequests) {
            // The request that carries the new password is still sent with the old one; the change
            // counts only for later requests.
            EXPECT_EQ(StatusOf(devices.cgiAddress, request, password), kHttpOk) << request;
            // The password changes at once: every later request needs the new one.
            if (request.find(kNewPasswordEncoded) != std::string::npos)
                password = kNewPassword;
        }
        // After the requests the factory password is refused and the new one shows the new host
        // name.
        EXPECT_EQ(StatusOf(devices.cgiAddress, Get("/cgi-bin/sysinfo.cgi"), kFactoryPassword),
                  kHttpUnauthorized);
        EXPECT_NE(SysInfo(devices.cgiAddress, kNewPassword).find(std::string("HostName=") + kNewHostName),
                  std::string::npos);
        // The CGI changes also appear in config.ini, under the same items an upload would edit.
        const std::string file = FtpGet(devices.cgiAddress, family.ftpPort, kNewPassword);
        EXPECT_TRUE(HasItem(file, "host name", kNewHostName)) << file;
        EXPECT_TRUE(HasItem(file, "user password", std::string("(0)") + kNewPassword)) << file;
        EXPECT_TRUE(HasItem(file, "date", "2026/02/03")) << file;
        EXPECT_TRUE(HasItem(file, "time", "04:05:06")) << file;
        // The date and time were set before this point, so the event is already recorded and no
        // wait is needed.
        EXPECT_TRUE(simulator_->WaitForEvent(devices.cgiMac, "datetime", mark, 0ms));

        // The restore brings the device back at the same address with factory settings.
        RebootTo(devices.cgiMac, devices.cgiAddress, family.restoreRequest, devices.cgiAddress, kNewPassword);
        // After the restore the new password is refused and the factory host name is back.
        EXPECT_EQ(StatusOf(devices.cgiAddress, Get("/cgi-bin/sysinfo.cgi"), kNewPassword), kHttpUnauthorized);
        EXPECT_NE(SysInfo(devices.cgiAddress).find("HostName=Legacy-" + std::to_string(family.number)),
                  std::string::npos);
    }
}

// The older models' upgrade: the image by FTP, then a config.ini that asks for a reset and for the
// installation address (DHCP); the rest of the device's settings stay as they were.
TEST_F(LegacyDevsimTest, FirmwareAndAResetAskedByConfigIniBringTheNewVersion) {
    ScopedTempDir dir("legacy-flash");
    devsim::FirmwareRecipe recipe;
    recipe.version = kFirmwareVersion;
    // The image goes to port 21, the family-3 FTP port, before config.ini asks for the reset.
    FtpPut(kFlashAddress, 21, "flash.bin", lab::MakeFirmwareFile(dir.path(), "flash.bin", recipe));
    const std::string request = dir.path() + "/config.ini";
    // Only two items, so the device keeps every other setting from its current file.
    WriteFile(request, "[SYSTEM]\n<reset system>\nYES\n[NETWORK]\n<install enabled>\nYES\n");
    const size_t mark = simulator_->EventCount();
    FtpPut(kFlashAddress, 21, "config.ini", request);
    // The reset must happen and the device must come up at its DHCP lease.
    EXPECT_TRUE(simulator_->WaitForEvent(kFlashMac, "reboot", mark, kEventBudget));
    WaitUp(kFlashMac, mark, kFlashLease);

    // The firmware was taken before the reboot, so its event is already recorded.
    EXPECT_TRUE(simulator_->WaitForEvent(kFlashMac, "firmware", mark, 0ms));
    const std::string file = FtpGet(kFlashLease, 21);
    EXPECT_TRUE(HasItem(file, "software version", kFirmwareVersion)) << file;
    // The uploaded "reset system" item stays in the served file beside the kept "host name".
    EXPECT_TRUE(HasItem(file, "reset system", "YES")) << file;
    EXPECT_TRUE(HasItem(file, "host name", "Legacy-3")) << file;
    std::string version;
    // The new version must also appear in the device's parameter, not only in config.ini.
    EXPECT_TRUE(simulator_->Param(kFlashMac, "system_info_firmwareversion", &version));
    EXPECT_EQ(version, kFirmwareVersion);
    // The factory password still works at the lease on port 80, as the upload changed no login or
    // port.
    EXPECT_EQ(
        Status(Send(kFlashLease, kHttpPort, Get("/cgi-bin/sysinfo.cgi", Login(kFactoryPassword))).reply),
        kHttpOk);
}

} // namespace

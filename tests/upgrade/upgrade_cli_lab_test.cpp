// setrova-cli upgrade against 16 simulated devices whose FTP servers are real vsftpd instances: 12 take the
// firmware and come back from their restart with its version (found again by the MAC search), 4 fail each in
// their own way (an FTP login that is refused, a server that dies mid-upload, a device that never comes back,
// a refused upload) without holding up the others; the exit status, the per-device lines and the JSON
// summary say so. Before that run, the file's checks refuse another model and an older firmware that was not
// confirmed, and nothing is sent.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lab/labkit/device_lab.h"
#include "lab/labkit/firmware_fixtures.h"
#include "lab/labkit/lab_env.h"
#include "tests/support/lab_current.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/text_parts.h"

namespace {

using namespace std::chrono_literals;

constexpr char kPassword[] = "lab-upgrade-secret";
// The second generation's firmware (its version's character 13 names the generation, so the newer and the
// older one keep it).
constexpr char kOldVersion[] = "PN2100-SETR-0210";
constexpr char kNewVersion[] = "PN2100-SETR-0211";
constexpr uint64_t kFirmwareSize = 1 << 20;
constexpr int kDevices = 16;
// A device whose server dies mid-upload: well before the end of the file.
constexpr uint64_t kCloseAfterBytes = 300000;
// The bound on each device's wait through its restart: the devices reboot in 1.5 s and are found by the
// second of four MAC searches at the latest, while the one that never comes back fails after 30 s instead
// of the program's own 305 s.
constexpr char kBackWithinSeconds[] = "30";

struct Device {
    std::string mac;     // 12 hex digits
    std::string macText; // as the CLI prints it
    std::string address;
    std::string faults;  // further keys of its line
};

std::vector<Device> MakeDevices() {
    const std::string faults[kDevices] = {
        "", "", "", "", "", "", "", "", "", "", "", "",
        "ftp-password=not-the-device-password",                   // the FTP login is refused
        "ftp-close-after=" + std::to_string(kCloseAfterBytes),    // the server dies mid-upload
        "never-back",                                             // gone after the restart
        "ftp-refuse-upload",                                      // STOR answered 550
    };
    std::vector<Device> devices;
    for (int i = 1; i <= kDevices; ++i) {
        char mac[13], text[18];
        std::snprintf(mac, sizeof mac, "0002D1000B%02X", i);
        std::snprintf(text, sizeof text, "00-02-D1-00-0B-%02X", i);
        devices.push_back({mac, text, "10.61.11." + std::to_string(i), faults[i - 1]});
    }
    return devices;
}

// A second-generation camera with an FTP port (lab/fixtures/gen2-ftp.params, a derivative brand) whose name
// carries its firmware version, with its FTP server, a password, and reboots of 1.5 s.
std::string Line(const Device& device) {
    return "mac=" + device.mac + " name=" + kOldVersion + " model=PN2100 address=" + device.address +
           " auth=basic password=" + kPassword + " ftp reboot-ms=1500 params=" + lab::FixturePath("gen2-ftp.params") + " " + device.faults;
}


std::string Firmware(const std::string& dir, const std::string& name, const std::string& version) {
    devsim::FirmwareRecipe recipe;
    recipe.kind = devsim::FirmwareKind::kPackage2;
    recipe.version = version;
    recipe.imageVersion = version;
    recipe.size = kFirmwareSize;
    recipe.entries = {{true, "web", ""}, {false, "index.html", "<html>new</html>"}};
    return lab::MakeFirmwareFile(dir, name, recipe);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The JSON summary's object of one device (one line each).
std::string DeviceEntry(const std::string& json, const Device& device) {
    std::istringstream lines(json);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"mac\": \"" + device.macText + "\"") != std::string::npos)
            return line;
    }
    return "";
}

class UpgradeCliLab : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        devices_ = MakeDevices();
        lab::DeviceSimulator::Options options;
        for (const Device& device : devices_)
            options.deviceLines.push_back(Line(device));
        std::string error;
        simulator_ = lab::DeviceSimulator::Start(lab::Current(), lab::Current().nsDev1, options, &error).release();
        ASSERT_NE(simulator_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete simulator_;
        simulator_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(simulator_, nullptr);
        passwordFile_ = dir_.path() + "/password";
        std::ofstream(passwordFile_) << kPassword << "\n";
    }

    ProgramRun Cli(std::vector<std::string> args, std::chrono::seconds limit) {
        args.insert(args.begin(), SETROVA_CLI_PATH);
        return RunProgram(args, limit);
    }

    static std::string Param(const Device& device, const std::string& name) {
        std::string value;
        EXPECT_TRUE(simulator_->Param(device.mac, name, &value)) << name;
        return value;
    }

    static std::vector<Device> devices_;
    static lab::DeviceSimulator* simulator_;
    ScopedTempDir dir_{"upgrade-cli"};
    std::string passwordFile_;
};

std::vector<Device> UpgradeCliLab::devices_;
lab::DeviceSimulator* UpgradeCliLab::simulator_ = nullptr;

// Another model is refused with the dialog's text; an older version of the same major number asks, and with
// stdin no terminal and no --yes nothing is sent. Neither logs in to FTP.
TEST_F(UpgradeCliLab, FirmwareChecksRefuseBeforeAnythingIsSent) {
    const Device& first = devices_[0];
    const ProgramRun otherModel =
        Cli({"upgrade", "--firmware", Firmware(dir_.path(), "other.pkg", "PN2200-SETR-0211"), "--mac", first.mac,
             "--password-file", passwordFile_},
            60s);
    EXPECT_EQ(otherModel.status, 1) << otherModel.err;
    EXPECT_NE(otherModel.err.find("Invalid Firmware: The model is unmatched."), std::string::npos) << otherModel.err;

    const ProgramRun older =
        Cli({"upgrade", "--firmware", Firmware(dir_.path(), "older.pkg", "PN2100-SETR-0209"), "--mac", first.mac,
             "--password-file", passwordFile_},
            60s);
    EXPECT_EQ(older.status, 2) << older.err;
    EXPECT_NE(older.err.find("Upgrade to older firmware: The firmware you selected is older than the current one, "
                             "do you really want to select this firmware?"),
              std::string::npos)
        << older.err;
    EXPECT_FALSE(Exists(simulator_->FtpRoot(first.mac) + "/flash.bin"));
    EXPECT_EQ(Param(first, "system_info_firmwareversion"), kOldVersion);
}

TEST_F(UpgradeCliLab, SixteenAtOnceWithFourFailing) {
    const std::string firmware = Firmware(dir_.path(), "new.pkg", kNewVersion);
    const ScopedEnv stateHome("XDG_STATE_HOME", dir_.path() + "/state");
    // Within the time allowed here only when the bound holds: the program's own wait is 305 s.
    const ProgramRun run = Cli({"upgrade", "--firmware", firmware, "--all-of-model", "PN2100", "--password-file",
                                passwordFile_, "--back-within", kBackWithinSeconds, "--json"},
                               180s);
    ASSERT_FALSE(run.timedOut) << run.err;
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    ExpectContainsAll(run.out, {std::string("\"version\": \"") + kNewVersion + "\"", "\"connected\": 16",
                                "\"upgraded\": 12", "\"failed\": 4", "\"not_connected\": 0"});

    for (int i = 0; i < 12; ++i) {
        const Device& device = devices_[i];
        EXPECT_NE(DeviceEntry(run.out, device).find("\"state\": \"upgraded\", \"result\": \"0x00000000\""),
                  std::string::npos)
            << run.out;
        // Back from its restart with the new firmware: its own parameters and its discovery name say so.
        EXPECT_EQ(Param(device, "system_info_firmwareversion"), kNewVersion) << device.mac;
        EXPECT_TRUE(Exists(simulator_->FtpRoot(device.mac) + "/web/index.html")) << device.mac;
    }
    const struct {
        const Device& device;
        const char* result;
    } failures[] = {
        {devices_[12], "0x800A0006"}, // the FTP login did not succeed
        {devices_[14], "0x800A0014"}, // not back after the restart
        {devices_[15], "0x800700D5"}, // the server refused the transfer
    };
    for (const auto& failure : failures)
        EXPECT_NE(DeviceEntry(run.out, failure.device).find(std::string("\"state\": \"failed\", \"result\": \"") +
                                                             failure.result + "\""),
                  std::string::npos)
            << run.out;
    // The server that died and the refused upload fail in the upload: the device is never restarted.
    for (const Device& device : {devices_[13], devices_[15]}) {
        EXPECT_NE(DeviceEntry(run.out, device).find("\"state\": \"failed\""), std::string::npos) << run.out;
        EXPECT_EQ(Param(device, "system_info_firmwareversion"), kOldVersion) << device.mac;
        EXPECT_TRUE(simulator_->Requests(device.mac).empty() ||
                    simulator_->Requests(device.mac).back().path != "/cgi-bin/admin/setparam.cgi");
    }
    // Each failure is one whole line of the fail log in the state folder.
    std::ifstream failLog(dir_.path() + "/state/setrova/UpgradeFail.log");
    std::vector<std::string> failLines;
    for (std::string line; std::getline(failLog, line);)
        failLines.push_back(line);
    ASSERT_EQ(failLines.size(), 4u);
    for (const char* code : {"SCODE:[800A0006]", "SCODE:[800A0014]", "SCODE:[800700D5]"})
        EXPECT_EQ(std::count_if(failLines.begin(), failLines.end(),
                                [code](const std::string& line) { return line.find(code) != std::string::npos; }),
                  1)
            << code;

    // stderr is no terminal: one line per device event there (stdout carries the JSON), no bars.
    EXPECT_NE(run.err.find(devices_[0].macText + " " + devices_[0].address + ": upgraded: "), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("\x1b["), std::string::npos);

    // A new search finds the twelve with the new version in their names.
    const ProgramRun discover = Cli({"discover", "--json", "--all", "--seconds", "2"}, 30s);
    for (int i = 0; i < 12; ++i) {
        const std::string expected = "\"mac\": \"" + devices_[i].macText + "\", \"ip\": \"" + devices_[i].address +
                                     "\", \"model\": \"PN2100\", \"name\": \"" + kNewVersion + "\"";
        EXPECT_NE(discover.out.find(expected), std::string::npos) << discover.out;
    }
}

} // namespace

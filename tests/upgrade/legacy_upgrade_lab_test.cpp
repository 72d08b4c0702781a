// The upgrade library against one simulated legacy device of each family (lab/fixtures/legacy-family1 to 4):
// the device information comes from where the family serves config.ini (configfile.cgi, parafile.html, FTP
// on the port its mail/FTP page shows), the firmware goes whole to the FTP root under its work-file name, and
// the device comes back from its restart with the new version and the network settings it had. Families 1
// and 2 (the setparam form) are restarted by "System_reset=5" and told to keep their network; families 3
// and 4 by an uploaded config.ini asking for the reset, and a second one ends it.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lab/labkit/device_lab.h"
#include "lab/labkit/firmware_fixtures.h"
#include "tests/support/lab_current.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/wait_until.h"
#include "upgrade/upgrade_http.h"
#include "upgrade/upgrade_lib.h"

namespace {

using namespace std::chrono_literals;

constexpr char kUser[] = "root";
constexpr char kPassword[] = "legacy-upgrade-secret";
constexpr uint16_t kHttpPort = 80;
// The devices stay down 1.5 s, long enough for the once-a-second echo to see them go.
constexpr char kRebootMs[] = "1500";
// The whole wait through one restart; the devices are found by the first MAC searches.
constexpr uint32_t kBackWithinMs = 20000;
constexpr uint32_t kRequestTimeoutMs = 10000;
constexpr std::chrono::milliseconds kEventBudget = 5s;

struct Family {
    int number;
    const char* fixture;
    const char* mac;
    const char* address;
    const char* oldVersion;
    const char* newVersion;
    devsim::FirmwareKind kind;
    const char* firmwareName; // the file the user chose
    const char* workFile;     // what the device's FTP root gets
    bool setparam;            // restarted by setparam.cgi, else by config.ini
};

const Family kFamilies[] = {
    {1, "legacy-family1.params", "0002D1001601", "10.61.22.1", "QN7120-LAB-0100", "QN7120-LAB-0200",
     devsim::FirmwareKind::kRawMarker, "QN7120-LAB-0200.bin", "flash.bin", true},
    {2, "legacy-family2.params", "0002D1001602", "10.61.22.2", "QN6130-LAB-0100", "QN6130-LAB-0200",
     devsim::FirmwareKind::kPackage0, "QN6130-LAB-0200.pkg", "flash.pkg", true},
    {3, "legacy-family3.params", "0002D1001603", "10.61.22.3", "QN3140-LAB-0100", "QN3140-LAB-0200",
     devsim::FirmwareKind::kRawMarker, "flashall-QN3140.bin", "flashall.bin", false},
    {4, "legacy-family4.params", "0002D1001604", "10.61.22.4", "QN2150-LAB-0100", "QN2150-LAB-0200",
     devsim::FirmwareKind::kPackage0, "QN2150-LAB-0200.pkg", "flash.pkg", false},
};

void IgnoreProgress(void*, int32_t, uint32_t, const char*) {}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value line under "<item>" in the section `section` of a config.ini text.
std::string Item(const std::string& text, const std::string& section, const std::string& item) {
    const size_t sectionAt = text.find("[" + section + "]\n");
    if (sectionAt == std::string::npos)
        return "<no section>";
    const std::string heading = "\n<" + item + ">\n";
    const size_t at = text.find(heading, sectionAt);
    const size_t nextSection = text.find("\n[", sectionAt + 1);
    if (at == std::string::npos || (nextSection != std::string::npos && at > nextSection))
        return "<no item>";
    const size_t start = at + heading.size();
    return text.substr(start, text.find('\n', start) - start);
}

size_t CountEvents(const lab::DeviceSimulator& simulator, const std::string& mac, const std::string& kind,
                   size_t from) {
    const std::vector<lab::DeviceSimulator::Event> events = simulator.Events();
    size_t count = 0;
    for (size_t i = from; i < events.size(); ++i)
        count += events[i].device == mac && events[i].kind == kind;
    return count;
}

// The setparam requests with their queries.
std::vector<std::string> SetparamRequests(const lab::DeviceSimulator& simulator, const std::string& mac) {
    std::vector<std::string> urls;
    for (const auto& request : simulator.Requests(mac))
        if (request.path == "/cgi-bin/admin/setparam.cgi")
            urls.push_back(request.path + "?" + request.data);
    return urls;
}

class LegacyUpgradeLab : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        lab::DeviceSimulator::Options options;
        for (const Family& family : kFamilies)
            options.deviceLines.push_back(std::string("mac=") + family.mac + " address=" + family.address +
                                          " auth=basic password=" + kPassword + " ftp reboot-ms=" + kRebootMs +
                                          " params=" + lab::FixturePath(family.fixture));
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
        ASSERT_EQ(AsyncService_Initial(&service_, 1), 0);
    }
    void TearDown() override {
        if (lib_)
            UpgradeLib_Release(&lib_);
        AsyncService_Release(&service_);
    }

    UpgradeLibSettings Settings() {
        UpgradeLibSettings settings{};
        settings.version = UPGRADE_LIB_VERSION;
        settings.timeoutMs = kRequestTimeoutMs;
        settings.progress = IgnoreProgress;
        settings.transport = UpgradeHttp_DeviceTransport;
        settings.transportContext = service_;
        settings.service = service_;
        UpgradeLib_WaitsWithin(kBackWithinMs, &settings.waits);
        return settings;
    }

    static UpgradeConnectSettings Device(const Family& family) {
        UpgradeConnectSettings device{};
        std::snprintf(device.address, sizeof device.address, "%s", family.address);
        std::snprintf(device.user, sizeof device.user, "%s", kUser);
        std::snprintf(device.password, sizeof device.password, "%s", kPassword);
        device.httpPort = kHttpPort;
        return device;
    }

    static lab::DeviceSimulator* simulator_;
    AsyncService* service_ = nullptr;
    UpgradeLib* lib_ = nullptr;
    ScopedTempDir dir_{"legacy-upgrade"};
};

lab::DeviceSimulator* LegacyUpgradeLab::simulator_ = nullptr;

TEST_F(LegacyUpgradeLab, EveryFamilyComesBackWithTheNewVersionAndItsNetwork) {
    for (const Family& family : kFamilies) {
        SCOPED_TRACE("family " + std::to_string(family.number));
        const std::string configPath = simulator_->FtpRoot(family.mac) + "/config.ini";
        const std::string before = ReadFile(configPath);
        devsim::FirmwareRecipe recipe;
        recipe.kind = family.kind;
        recipe.version = family.newVersion;
        const std::string firmware = lab::MakeFirmwareFile(dir_.path(), family.firmwareName, recipe);

        const UpgradeLibSettings settings = Settings();
        ASSERT_EQ(UpgradeLib_Initial(&lib_, &settings), 0);
        const UpgradeConnectSettings device = Device(family);
        ASSERT_EQ(UpgradeLib_Connect(lib_, &device), 0);
        UpgradeDeviceInfo info{};
        ASSERT_EQ(UpgradeLib_GetDeviceInfo(lib_, &info), 0);
        EXPECT_STREQ(info.firmwareVersion, family.oldVersion);
        EXPECT_EQ(info.resetAddress, 1u); // "install enabled" NO: the device keeps its network settings

        const size_t mark = simulator_->Events().size();
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(UpgradeLib_Upgrade(lib_, firmware.c_str(), family.mac), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 15s);
        UpgradeLib_Release(&lib_);

        std::string version;
        EXPECT_TRUE(simulator_->Param(family.mac, "system_info_firmwareversion", &version));
        EXPECT_EQ(version, family.newVersion);
        EXPECT_EQ(CountEvents(*simulator_, family.mac, "firmware", mark), 1u);
        std::string address;
        EXPECT_TRUE(simulator_->Param(family.mac, "network_ipaddress", &address));
        EXPECT_EQ(address, family.address);
        EXPECT_EQ(ReadFile(simulator_->FtpRoot(family.mac) + "/" + family.workFile).empty(), false)
            << family.workFile;

        // The device completes an uploaded config.ini after the upload has ended.
        const size_t uploads = family.setparam ? 0 : 2;
        EXPECT_TRUE(WaitUntil(
            [&] { return CountEvents(*simulator_, family.mac, "config-upload", mark) >= uploads; }, kEventBudget));
        const std::string after = ReadFile(configPath);
        for (const char* item : {"ip address", "subnet mask", "router", "primary dns"})
            EXPECT_EQ(Item(after, "NETWORK", item), Item(before, "NETWORK", item)) << item;
        EXPECT_EQ(Item(after, "NETWORK", "install enabled"), "NO") << after;
        EXPECT_EQ(Item(after, "SYSTEM", "software version"), family.newVersion);

        const std::vector<std::string> setparam = SetparamRequests(*simulator_, family.mac);
        if (family.setparam) {
            const std::vector<std::string> expected = {"/cgi-bin/admin/setparam.cgi?System_reset=5",
                                                       "/cgi-bin/admin/setparam.cgi?Network_resetip=0"};
            EXPECT_EQ(setparam, expected);
        } else {
            EXPECT_TRUE(setparam.empty());
            // The reset asked for, then its end.
            EXPECT_EQ(Item(after, "SYSTEM", "reset system"), "NO") << after;
        }
        EXPECT_EQ(CountEvents(*simulator_, family.mac, "config-upload", mark), uploads);
        EXPECT_EQ(CountEvents(*simulator_, family.mac, "reboot", mark), 1u);
    }
}

} // namespace

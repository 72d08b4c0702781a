// The upgrade library against one simulated legacy device of each family (lab/fixtures/legacy-family1 to 4):
// the device information comes from where the family serves config.ini (configfile.cgi, parafile.html, FTP
// on the port its mail/FTP page shows), the firmware goes whole to the FTP root under its work-file name, and
// the device comes back from its restart with the new version and the network settings it had. Families 1
// and 2 and the one listed family-3 model (the setparam form) are restarted by "System_reset=5" and told to
// keep their network, a subnet and router filled in where config.ini had none; families 3 and 4 by an
// uploaded config.ini asking for the reset, and a second one ends it ("No" for the QT line, else "NO").
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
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

constexpr char kAnswered[] = "200";
constexpr char kSetparam[] = "/cgi-bin/admin/setparam.cgi?";
constexpr char kReset[] = "/cgi-bin/admin/setparam.cgi?System_reset=5";
constexpr char kKeepNetwork[] = "/cgi-bin/admin/setparam.cgi?Network_resetip=0";
// config.ini files written for the run: family 1 with subnet mask and router empty, families 1 and 3 with
// install enabled YES.
constexpr char kBareNetworkTemplate[] = "bare-network.ini";
constexpr char kDhcpStartTemplate[] = "dhcp-start.ini";
constexpr char kOlderDhcpStartTemplate[] = "older-dhcp-start.ini";

struct Family {
    std::string name;
    std::string params; // a fixture of lab/fixtures, or one of RunFixtures()
    std::string mac;
    std::string address;
    std::string oldVersion;
    std::string newVersion;
    devsim::FirmwareKind kind;
    std::string firmwareName; // the file the user chose
    std::string workFile;     // what the device's FTP root gets
    // The setparam requests the run sends; none for a restart by config.ini.
    std::vector<std::string> setparam;
    std::string resetEnded; // SYSTEM "reset system" after a restart by config.ini
    std::string install;    // NETWORK "install enabled" afterwards
    // NETWORK subnet mask and router afterwards; empty: as before.
    std::string subnet, router;
    uint32_t resetAddress = 1; // "install enabled" NO: the device keeps its network settings
    size_t reboots = 1;
};

std::vector<Family> Families() {
    using devsim::FirmwareKind;
    return {
        {"family 1", lab::FixturePath("legacy-family1.params"), "0002D1001601", "10.61.22.1", "QN7120-LAB-0100",
         "QN7120-LAB-0200", FirmwareKind::kRawMarker, "QN7120-LAB-0200.bin", "flash.bin", {kReset, kKeepNetwork},
         "", "NO", "", ""},
        {"family 2", lab::FixturePath("legacy-family2.params"), "0002D1001602", "10.61.22.2", "QN6130-LAB-0100",
         "QN6130-LAB-0200", FirmwareKind::kPackage0, "QN6130-LAB-0200.pkg", "flash.pkg", {kReset, kKeepNetwork},
         "", "NO", "", ""},
        {"family 3", lab::FixturePath("legacy-family3.params"), "0002D1001603", "10.61.22.3", "QN3140-LAB-0100",
         "QN3140-LAB-0200", FirmwareKind::kRawMarker, "flashall-QN3140.bin", "flashall.bin", {}, "NO", "NO", "", ""},
        {"family 4", lab::FixturePath("legacy-family4.params"), "0002D1001604", "10.61.22.4", "QN2150-LAB-0100",
         "QN2150-LAB-0200", FirmwareKind::kPackage0, "QN2150-LAB-0200.pkg", "flash.pkg", {}, "NO", "NO", "", ""},
        // The product line whose config.ini ends the reset with "No".
        {"QT line", "qt3140.params", "0002D1001605", "10.61.22.5", "QN3140-LAB-0100", "QT3140-LAB-0200",
         FirmwareKind::kRawMarker, "QT3140-LAB-0200.bin", "flash.bin", {}, "No", "No", "", ""},
        // The one listed family-3 model of the setparam form.
        {"listed model", "qt3150.params", "0002D1001606", "10.61.22.6", "QN3140-LAB-0100", "QT3150-LAB-0200",
         FirmwareKind::kRawMarker, "QT3150-LAB-0200.bin", "flash.bin", {kReset, kKeepNetwork}, "", "NO", "", ""},
        // No subnet or router: the run fills them in.
        {"no subnet or router", "bare-network.params", "0002D1001607", "10.61.22.7", "QN7120-LAB-0100",
         "QN7120-LAB-0200", FirmwareKind::kRawMarker, "QN7120-LAB-0200.bin", "flash.bin",
         {kReset, std::string(kKeepNetwork) + "&Network_subnet=255.255.255.0&Network_router=10.61.22.7"}, "",
         "NO", "255.255.255.0", "10.61.22.7"},
        // A device that takes its address at start is told to go on doing so, and restarts for it.
        {"address at start", "dhcp-start.params", "0002D1001608", "10.61.22.8", "QN7120-LAB-0100",
         "QN7120-LAB-0200", FirmwareKind::kRawMarker, "QN7120-LAB-0200.bin", "flash.bin",
         {kReset, "/cgi-bin/admin/setparam.cgi?Network_resetip=1&System_reset=1"}, "", "YES", "", "", 0, 2},
        // An older model that takes its address at start keeps doing so after the end of its reset.
        {"older model, address at start", "older-dhcp-start.params", "0002D1001609", "10.61.22.9",
         "QN3140-LAB-0100", "QN3140-LAB-0200", FirmwareKind::kRawMarker, "QN3140-LAB-0200.bin", "flash.bin", {},
         "NO", "YES", "", "", 0},
    };
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A device of the template dir/name: the config.ini of the family fixture `family` ("legacy-familyN") with
// one change, and the model `model`.
std::string FamilyVariant(const std::string& dir, const char* name, const std::string& family, const char* model,
                          const std::vector<std::string>& from, const std::vector<std::string>& to) {
    std::string text = ReadFile(lab::FixturePath(family + ".ini"));
    for (size_t i = 0; i < from.size(); ++i)
        text = Replaced(text, from[i], to[i]);
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return "legacy_config_template='" + path + "'\r\nsystem_info_modelname='" + model + "'\r\n";
}

std::string Family1Variant(const std::string& dir, const char* name, const std::vector<std::string>& from,
                           const std::vector<std::string>& to) {
    return FamilyVariant(dir, name, "legacy-family1", "QN7120", from, to);
}

// The parameter fixtures of the devices not in lab/fixtures; `dir` holds their templates.
std::vector<std::pair<std::string, std::string>> RunFixtures(const std::string& dir) {
    const std::string family3 = "legacy_config_template='" + lab::FixturePath("legacy-family3.ini") + "'\r\n";
    return {
        {"qt3140.params", family3 + "system_info_modelname='QT3140'\r\n"},
        {"qt3150.params", family3 + "system_info_modelname='QT3150'\r\nlegacy_setparam='yes'\r\n"},
        {"bare-network.params",
         Family1Variant(dir, kBareNetworkTemplate, {"<subnet mask>\n255.255.0.0\n", "<router>\n10.61.0.1\n"},
                        {"<subnet mask>\n\n", "<router>\n\n"})},
        {"dhcp-start.params",
         Family1Variant(dir, kDhcpStartTemplate, {"<install enabled>\nNO\n"}, {"<install enabled>\nYES\n"})},
        {"older-dhcp-start.params", FamilyVariant(dir, kOlderDhcpStartTemplate, "legacy-family3", "QN3140",
                                                  {"<install enabled>\nNO\n"}, {"<install enabled>\nYES\n"})},
    };
}

void IgnoreProgress(void*, int32_t, uint32_t, const char*) {}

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

// The setparam requests the device carried out, with their queries (a request refused for its missing login
// is sent again with it).
std::vector<std::string> SetparamRequests(const lab::DeviceSimulator& simulator, const std::string& mac) {
    std::vector<std::string> urls;
    for (const auto& request : simulator.Requests(mac))
        if (kSetparam == request.path + "?" && request.status == kAnswered)
            urls.push_back(kSetparam + request.data);
    return urls;
}

class LegacyUpgradeLab : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(AsyncService_Initial(&service_, 1), 0); }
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
        std::snprintf(device.address, sizeof device.address, "%s", family.address.c_str());
        std::snprintf(device.user, sizeof device.user, "%s", kUser);
        std::snprintf(device.password, sizeof device.password, "%s", kPassword);
        device.httpPort = kHttpPort;
        return device;
    }

    AsyncService* service_ = nullptr;
    UpgradeLib* lib_ = nullptr;
    ScopedTempDir dir_{"legacy-upgrade"};
};


TEST_F(LegacyUpgradeLab, EveryFamilyComesBackWithTheNewVersionAndItsNetwork) {
    const ScopedTempDir templates("legacy-upgrade-templates");
    lab::DeviceSimulator::Options options;
    options.fixtures = RunFixtures(templates.path());
    for (const Family& family : Families())
        options.deviceLines.push_back("mac=" + family.mac + " address=" + family.address + " auth=basic password=" +
                                      kPassword + " ftp reboot-ms=" + kRebootMs + " params=" + family.params);
    std::string error;
    const std::unique_ptr<lab::DeviceSimulator> devices =
        lab::DeviceSimulator::Start(lab::Current(), lab::Current().nsDev1, options, &error);
    ASSERT_NE(devices, nullptr) << error;
    const lab::DeviceSimulator& simulator = *devices;

    for (const Family& family : Families()) {
        SCOPED_TRACE(family.name);
        const std::string configPath = simulator.FtpRoot(family.mac) + "/config.ini";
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
        EXPECT_EQ(info.firmwareVersion, family.oldVersion);
        EXPECT_EQ(info.resetAddress, family.resetAddress);

        const size_t mark = simulator.Events().size();
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(UpgradeLib_Upgrade(lib_, firmware.c_str(), family.mac.c_str()), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 15s);
        UpgradeLib_Release(&lib_);

        std::string version;
        EXPECT_TRUE(simulator.Param(family.mac, "system_info_firmwareversion", &version));
        EXPECT_EQ(version, family.newVersion);
        EXPECT_EQ(CountEvents(simulator, family.mac, "firmware", mark), 1u);
        EXPECT_TRUE(WaitUntil([&] { return CountEvents(simulator, family.mac, "reboot", mark) >= family.reboots; },
                              kEventBudget));
        EXPECT_EQ(CountEvents(simulator, family.mac, "reboot", mark), family.reboots);
        std::string address;
        EXPECT_TRUE(simulator.Param(family.mac, "network_ipaddress", &address));
        EXPECT_EQ(address, family.address);
        EXPECT_FALSE(ReadFile(simulator.FtpRoot(family.mac) + "/" + family.workFile).empty()) << family.workFile;

        // The device completes an uploaded config.ini after the upload has ended: the reset asked for, then
        // its end.
        const size_t uploads = family.setparam.empty() ? 2 : 0;
        EXPECT_TRUE(WaitUntil(
            [&] { return CountEvents(simulator, family.mac, "config-upload", mark) >= uploads; }, kEventBudget));
        EXPECT_EQ(CountEvents(simulator, family.mac, "config-upload", mark), uploads);
        const std::string after = ReadFile(configPath);
        EXPECT_EQ(SetparamRequests(simulator, family.mac), family.setparam);
        if (family.setparam.empty())
            EXPECT_EQ(Item(after, "SYSTEM", "reset system"), family.resetEnded) << after;
        EXPECT_EQ(Item(after, "SYSTEM", "software version"), family.newVersion);
        EXPECT_EQ(Item(after, "NETWORK", "install enabled"), family.install) << after;
        for (const char* item : {"ip address", "primary dns", "http port", "ftp port"})
            EXPECT_EQ(Item(after, "NETWORK", item), Item(before, "NETWORK", item)) << item;
        EXPECT_EQ(Item(after, "NETWORK", "subnet mask"),
                  family.subnet.empty() ? Item(before, "NETWORK", "subnet mask") : family.subnet);
        EXPECT_EQ(Item(after, "NETWORK", "router"),
                  family.router.empty() ? Item(before, "NETWORK", "router") : family.router);
    }
}

} // namespace

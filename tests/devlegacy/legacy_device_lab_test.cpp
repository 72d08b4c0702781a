// A legacy device object against the lab's simulated legacy devices, one of each family: config.ini loaded
// from where the family serves it (configfile.cgi, parafile.html, or FTP on the port its mail/FTP page
// shows), a changed value saved back by FTP to the port the device's FTP server listens on, and a refused
// password reported before anything is changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/os_result.h"
#include "devctl/legacy/config_ini.h"
#include "devctl/legacy/legacy_device.h"
#include "lab/labkit/device_lab.h"
#include "tests/support/lab_current.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using namespace std::chrono_literals;

constexpr char kPassword[] = "labpass";
constexpr auto kEventBudget = 15s;

struct Family {
    int number;
    const char* fixture;
    const char* mac;
    const char* address;
    const char* auth;
    uint32_t learnedFtpPort; // what the load learns: only an FTP-only device's page teaches a port
};

const std::vector<Family> kFamilies = {
    {1, "legacy-family1.params", "00AA44000101", "10.61.40.1", "basic", 0},
    {2, "legacy-family2.params", "00AA44000102", "10.61.40.2", "basic", 0},
    {3, "legacy-family3.params", "00AA44000103", "10.61.40.3", "digest", 0},
    {4, "legacy-family4.params", "00AA44000104", "10.61.40.4", "basic", 2100},
};

ServerInfo Info(const Family& family, const char* password = kPassword) {
    ServerInfo info{};
    std::snprintf(info.host, sizeof info.host, "%s", family.address);
    std::snprintf(info.user, sizeof info.user, "root");
    std::snprintf(info.password, sizeof info.password, "%s", password);
    info.httpPort = 80;
    info.ftpPort = 21;
    info.timeoutMs = 10000;
    return info;
}

std::string Value(LegacyDevice* device, const char* section, const char* item) {
    char value[128];
    uint32_t size = sizeof value;
    const int32_t result =
        LegacyDevice_GetConfigValue(device, section, item, CONFIG_INI_NO_INDEX, value, &size);
    return result == OS_OK ? std::string(value) : "error " + std::to_string(result);
}

// The simulated devices of `families` in the lab's first device namespace; nullptr with a reason.
std::unique_ptr<lab::DeviceSimulator> StartDevices(const std::vector<Family>& families, std::string* error) {
    lab::DeviceSimulator::Options options;
    for (const Family& family : families) {
        options.deviceLines.push_back(std::string("mac=") + family.mac + " address=" + family.address +
                                      " auth=" + family.auth + " password=" + kPassword +
                                      " ftp params=" + lab::FixturePath(family.fixture));
    }
    const lab::LabEnvironment lab = lab::Current();
    return lab::DeviceSimulator::Start(lab, lab.nsDev1, options, error);
}

// Every device object works in a runtime directory of the test's own.
class LegacyDeviceLab : public ::testing::Test {
  protected:
    ScopedTempDir runtime_{"devlegacy-lab"};
    ScopedEnv runtimeVariable_{"XDG_RUNTIME_DIR", runtime_.path()};
};

TEST_F(LegacyDeviceLab, LoadsAndSavesEachFamilysConfiguration) {
    std::string error;
    const std::unique_ptr<lab::DeviceSimulator> simulator = StartDevices(kFamilies, &error);
    ASSERT_NE(simulator, nullptr) << error;
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.fixture);
        const ServerInfo info = Info(family);
        LegacyDevice* device = nullptr;
        ASSERT_EQ(LegacyDevice_Open(&info, &device), OS_OK);
        ASSERT_EQ(LegacyDevice_LoadConfig(device), OS_OK);
        EXPECT_EQ(Value(device, "system", "host name"), "Legacy-" + std::to_string(family.number));
        EXPECT_EQ(Value(device, "NETWORK", "ip address"), family.address);
        uint32_t port = 1;
        EXPECT_EQ(LegacyDevice_GetFtpPort(device, &port), OS_OK);
        EXPECT_EQ(port, family.learnedFtpPort);

        const std::string hostName = "Saved-" + std::to_string(family.number);
        ASSERT_EQ(
            LegacyDevice_SetConfigValue(device, "SYSTEM", "host name", CONFIG_INI_NO_INDEX, hostName.c_str()),
            OS_OK);
        const size_t mark = simulator->EventCount();
        EXPECT_EQ(LegacyDevice_SaveConfig(device), OS_OK);
        EXPECT_TRUE(simulator->WaitForEvent(family.mac, "config-upload", mark, kEventBudget));
        std::stringstream uploaded;
        uploaded << std::ifstream(simulator->FtpRoot(family.mac) + "/config.ini").rdbuf();
        EXPECT_NE(uploaded.str().find("<host name>\n" + hostName + "\n"), std::string::npos)
            << uploaded.str();
        EXPECT_EQ(uploaded.str().find('\r'), std::string::npos);
        EXPECT_EQ(LegacyDevice_Close(&device), OS_OK);
    }
}

TEST_F(LegacyDeviceLab, ReportsARefusedPasswordBeforeAnythingElse) {
    std::string error;
    const std::unique_ptr<lab::DeviceSimulator> simulator = StartDevices({kFamilies[0]}, &error);
    ASSERT_NE(simulator, nullptr) << error;
    const ServerInfo info = Info(kFamilies[0], "wrong");
    LegacyDevice* device = nullptr;
    ASSERT_EQ(LegacyDevice_Open(&info, &device), OS_OK);
    EXPECT_EQ(LegacyDevice_LoadConfig(device), LEGACY_TRANSPORT_E_AUTH);
    EXPECT_EQ(LegacyDevice_SaveConfig(device), LEGACY_E_NOT_OPENED);
    LegacyDevice_Close(&device);
}

} // namespace

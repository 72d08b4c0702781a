// The server keeper on the lab's simulated legacy devices, one of each family (setrova-devsim device in
// dev1, config.ini as their settings): the load reads the device through the legacy name table, and a
// batch made through the wizard's settings model (host name, a fixed address or DHCP, the root password)
// is saved into config.ini, the device reboots with it and the keeper logs in again with the new password.
// Beside it, on a family-3 device through the library alone: the probe that ends in the legacy family, the
// NTP switch read as an update interval, a value cut to the buffer, names the table lacks, an item created
// only without must-exist, and a group listing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devctl/api/server_controller.h"
#include "devctl/legacy/legacy_result.h"
#include "devctl/param/param_result.h"
#include "keeper/server_keeper.h"
#include "lab/labkit/device_lab.h"
#include "settings/server_keeper_settings.h"
#include "tests/keeper/rebooting_device_lab.h"
#include "tests/support/root_login.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using namespace std::chrono_literals;

constexpr char kFactoryPassword[] = "legacy-pw";
constexpr auto kEventBudget = 15s;

struct LegacyCase {
    int family;
    const char* model;
    const char* fixture;
    const char* mac;
    const char* address;
    const char* auth;
    const char* newAddress; // a fixed address, or with dhcp the one the device's DHCP lease gives
    bool dhcp;
};

const LegacyCase kCases[] = {
    {1, "QN7120", "legacy-family1.params", "00AA21000001", "10.61.21.1", "basic", "10.61.21.11", false},
    {2, "QN6130", "legacy-family2.params", "00AA21000002", "10.61.21.2", "basic", "10.61.21.12", true},
    {3, "QN3140", "legacy-family3.params", "00AA21000003", "10.61.21.3", "digest", "10.61.21.13", false},
    {4, "QN2150", "legacy-family4.params", "00AA21000004", "10.61.21.4", "basic", "10.61.21.14", true},
};
// A family-3 device of its own for the library's probe and reads.
constexpr LegacyCase kProbed = {3, "QN3140", "legacy-family3.params", "00AA21000005", "10.61.21.5", "digest", "", false};

std::string Number(int family) {
    return std::to_string(family);
}

class LegacyKeeperLab : public RebootingDeviceLab {
  protected:
    static void SetUpTestSuite() {
        lab::DeviceSimulator::Options options;
        std::vector<LegacyCase> devices(std::begin(kCases), std::end(kCases));
        devices.push_back(kProbed);
        for (const LegacyCase& device : devices) {
            std::string line = std::string("mac=") + device.mac + " address=" + device.address +
                               " auth=" + device.auth + " password=" + kFactoryPassword +
                               " ftp reboot-ms=1500 params=" + lab::FixturePath(device.fixture);
            if (device.dhcp)
                line += std::string(" dhcp-address=") + device.newAddress;
            options.deviceLines.push_back(line);
        }
        StartDevices(options);
    }

    // The capability cache (Data.xml) the legacy library writes goes to a state folder of the test's own.
    ScopedTempDir state_{"legacy-keeper-state"};
    ScopedEnv stateVariable_{"XDG_STATE_HOME", state_.path()};

    std::string ConfigIni(const LegacyCase& device) const {
        std::stringstream text;
        text << std::ifstream(simulator_->FtpRoot(device.mac) + "/config.ini").rdbuf();
        return text.str();
    }
};

TEST_F(LegacyKeeperLab, EachFamilyLoadsAndTakesABatchThroughItsReboot) {
    for (const LegacyCase& c : kCases) {
        SCOPED_TRACE("family " + Number(c.family));
        prompter_ = CScriptedPrompter();
        traces_.clear();
        prompter_.QueuePassword(std::string(kFactoryPassword));
        CreateKeeper(c.mac, c.address);
        ASSERT_NE(keeper_, nullptr);
        const DeviceSettings& loaded = keeper_->Settings();
        EXPECT_EQ(loaded.hostName, "Legacy-" + Number(c.family));
        EXPECT_EQ(loaded.ipAddress, c.address);
        EXPECT_FALSE(loaded.dhcp);
        EXPECT_EQ(keeper_->FirmwareVersion(), std::string(c.model) + "-LAB-0100");

        ServerKeeperSettings settings(*keeper_);
        const std::string hostName = "Batch-" + Number(c.family);
        const std::string password = "new pw&" + Number(c.family);
        ASSERT_EQ(settings.SetHostName(hostName), 0);
        ASSERT_EQ(settings.SetDhcp(c.dhcp), 0);
        if (!c.dhcp) {
            ASSERT_EQ(settings.SetIpAddress(c.newAddress), 0);
        }
        ASSERT_EQ(settings.SetRootPassword(password), 0);
        const size_t mark = simulator_->EventCount();
        ASSERT_EQ(keeper_->Apply(), 0) << testing::PrintToString(traces_);

        EXPECT_TRUE(simulator_->WaitForEvent(c.mac, "reboot", mark, kEventBudget));
        EXPECT_EQ(Param(c.mac, "system_hostname"), hostName);
        if (!c.dhcp) {
            EXPECT_EQ(Param(c.mac, "network_ipaddress"), c.newAddress);
        }
        const std::string config = ConfigIni(c);
        EXPECT_NE(config.find("<host name>\n" + hostName + "\n"), std::string::npos) << config;
        EXPECT_NE(config.find(std::string("<install enabled>\n") + (c.dhcp ? "YES" : "NO") + "\n"),
                  std::string::npos)
            << config;
        // The keeper reads the device afresh where it came back, and its login is the new password.
        EXPECT_EQ(keeper_->Settings().dhcp, c.dhcp);
        if (!c.dhcp) {
            EXPECT_EQ(keeper_->Settings().ipAddress, c.newAddress);
        }
        EXPECT_EQ(keeper_->Settings().hostName, hostName);
        EXPECT_EQ(keeper_->Password(), password);
        EXPECT_EQ(RootLogin(Controller(), c.newAddress, password), 0);
        EXPECT_EQ(RootLogin(Controller(), c.newAddress, kFactoryPassword), SERVER_E_AUTH_REFUSED);
        keeper_.reset();
    }
}

TEST_F(LegacyKeeperLab, ADeviceWithoutGetparamCacheIsReadThroughTheLegacyNameTable) {
    ServerInfo info{};
    std::snprintf(info.host, sizeof info.host, "%s", kProbed.address);
    std::snprintf(info.password, sizeof info.password, "%s", kFactoryPassword);
    info.timeoutMs = 5000;
    ServerManager* manager = nullptr;
    ASSERT_EQ(ServerManager_Initial(Controller(), &manager), 0);
    ASSERT_EQ(ServerManager_SetServerInfo(manager, &info), 0);
    char model[64] = {};
    ASSERT_EQ(ServerManager_Connect(manager, model, sizeof model), 0);
    EXPECT_STREQ(model, "QN3140");
    int32_t family = 0;
    EXPECT_EQ(ServerManager_GetModelFamily(manager, &family), 0);
    EXPECT_EQ(family, 3);
    // The parameter probe found no getparam_cache CGI before the legacy probe asked for the system information.
    // (Each request was first answered with the Digest challenge.)
    std::vector<std::string> asked;
    for (const auto& request : simulator_->Requests(kProbed.mac)) {
        if (request.status != std::to_string(LEGACY_HTTP_UNAUTHORIZED))
            asked.push_back(request.path + " " + request.status);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{
                         "/cgi-bin/admin/getparam_cache.cgi " + std::to_string(LEGACY_HTTP_NOT_FOUND),
                         "/cgi-bin/sysinfo.cgi " + std::to_string(LEGACY_HTTP_OK)}));

    // The NTP switch of a family-3 device is its update interval; a read after a set sees the new value.
    char value[16];
    uint32_t size = sizeof value;
    ASSERT_EQ(ServerManager_GetParamValue(manager, "system_updateinterval", value, &size), 0);
    EXPECT_STREQ(value, "0");
    ASSERT_EQ(ServerManager_SetParamValue(manager, "network_ntpenabled", "YES", 1), 0);
    size = sizeof value;
    ASSERT_EQ(ServerManager_GetParamValue(manager, "system_updateinterval", value, &size), 0);
    EXPECT_STREQ(value, "3600");
    // A value longer than the buffer is cut, as on a parameter-API device.
    size = 4;
    EXPECT_EQ(ServerManager_GetParamValue(manager, "system_hostname", value, &size), PARAM_E_VALUE_CUT);
    EXPECT_STREQ(value, "Leg");
    // Names the table lacks read as missing parameters and are refused as unknown names.
    size = sizeof value;
    EXPECT_EQ(ServerManager_GetParamValue(manager, "network_http_alternateport", value, &size),
              SERVER_E_PARAM_NOT_FOUND);
    EXPECT_EQ(ServerManager_SetParamValue(manager, "network_http_alternateport", "8080", 0),
              SERVER_E_LEGACY_UNKNOWN_NAME);
    // An item the device's file lacks is created only when it need not exist.
    EXPECT_EQ(ServerManager_SetParamValue(manager, "network_publicip", "203.0.113.9", 1), SERVER_E_PARAM_NOT_FOUND);
    ASSERT_EQ(ServerManager_SetParamValue(manager, "network_publicip", "203.0.113.9", 0), 0);
    size = sizeof value;
    ASSERT_EQ(ServerManager_GetParamValue(manager, "network_publicip", value, &size), 0);
    EXPECT_STREQ(value, "203.0.113.9");
    // A group name lists its members.
    char members[512];
    size = sizeof members;
    ASSERT_EQ(ServerManager_GetParamValue(manager, "upnp", members, &size), 0);
    EXPECT_EQ(std::string(members, size), std::string("enable\0customenable\0servername\0\0", 32));
    EXPECT_EQ(ServerManager_Release(&manager), 0);
}

// A legacy device keeps its DDNS settings under the "ddns_" names (it has no "ddns_1_" block): what the
// keeper sets lands in config.ini's DDNS section and the keeper reads it back after a reload.
TEST_F(LegacyKeeperLab, DdnsSettingsLandInConfigIniAndReadBackTheSame) {
    prompter_.QueuePassword(std::string(kFactoryPassword));
    CreateKeeper(kProbed.mac, kProbed.address);
    ASSERT_NE(keeper_, nullptr);
    ASSERT_EQ(keeper_->SetDdnsSettings("24", "ddns.corp.example", "cam", "me@corp.example", "key-1"), 0);
    ASSERT_EQ(ServerManager_UpdateRemoteConfigBlock(keeper_->Manager()), 0);
    const std::string config = ConfigIni(kProbed);
    for (const char* line : {"<enabled>\nYES\n", "<custom enabled>\nYES\n", "<server name>\nddns.corp.example\n",
                             "<host name>\ncam\n", "<user name>\nme@corp.example\n", "<password>\nkey-1\n"})
        EXPECT_NE(config.find(line), std::string::npos) << line << config;

    keeper_.reset();
    prompter_.QueuePassword(std::string(kFactoryPassword));
    CreateKeeper(kProbed.mac, kProbed.address);
    ASSERT_NE(keeper_, nullptr);
    const DdnsSettings& loaded = keeper_->Settings().ddns;
    EXPECT_TRUE(loaded.enabled);
    EXPECT_EQ(loaded.provider, "24");
    EXPECT_EQ(loaded.server, "ddns.corp.example");
    EXPECT_EQ(loaded.hostName, "cam");
    EXPECT_EQ(loaded.user, "me@corp.example");
    EXPECT_EQ(loaded.key, "key-1");
}

} // namespace

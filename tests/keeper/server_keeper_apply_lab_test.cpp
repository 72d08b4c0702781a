// The server keeper's apply against devices that really reboot (setrova-devsim device in dev1): the batch
// reboots the device, the keeper logs in again (with the old password, or the new one once it is set after
// the reload), sets the date and time of the PC at that moment, writes back in the device's own spellings,
// follows a device to its new address, reports one that never comes back, writes the DDNS settings of each
// generation under the names its getter reads them back from, and never lets the device's region size add to
// the mobile-stream command.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "devctl/api/server_controller.h"
#include "keeper/server_keeper.h"
#include "lab/labkit/device_lab.h"
#include "tests/keeper/rebooting_device_lab.h"
#include "tests/support/root_login.h"

namespace {

using namespace std::chrono_literals;

// The device fixtures that carry "password=old-pw" in their extra text take this password. Connect
// queues it.
constexpr char kOldPassword[] = "old-pw";
constexpr char kNewPassword[] = "new pw&1";
// 2u << 16 is 131072: the kind 2 sits in the bits from 16 up.
constexpr uint32_t kSecondStreamCapability = 2u << 16; // mobile-stream kind 2

// An ApplyDevice becomes one simulator device line. extra is appended as it stands, and a
// "password=" in it makes Connect queue kOldPassword.
struct ApplyDevice {
    const char* mac;
    const char* address;
    const char* model;
    const char* params; // a fixture of lab/fixtures/ or one the suite writes
    const char* extra;
};

// Each test uses a device of its own, so the parameters one test writes and the reboots it causes
// do not reach another test's device.
constexpr ApplyDevice kHostOnly = {"00AA66000001", "10.61.6.1", "PN2100", "gen2-general.params",
                                   "auth=digest password=old-pw"};
constexpr ApplyDevice kPassword = {"00AA66000002", "10.61.6.2", "PN2100", "gen2-general.params",
                                   "auth=digest password=old-pw"};
constexpr ApplyDevice kSyncTime = {"00AA66000003", "10.61.6.3", "PN2100", "gen2-general.params", ""};
constexpr ApplyDevice kWepWords = {"00AA66000004", "10.61.6.4", "PN6103", "wep-words.params", ""};
constexpr ApplyDevice kGone = {"00AA66000005", "10.61.6.5", "PN2100", "gen2-general.params", "never-back"};
constexpr ApplyDevice kMoving = {"00AA66000006", "10.61.6.6", "PN2100", "gen2-general.params", ""};
// The address kMoving is given by FollowsTheDeviceToItsNewAddress.
constexpr char kMovedTo[] = "10.61.6.16";
constexpr ApplyDevice kDdnsGeneral = {"00AA66000007", "10.61.6.7", "PN2100", "ddns-general.params", ""};
constexpr ApplyDevice kDdnsQ7 = {"00AA66000008", "10.61.6.8", "PN6103", "ddns-q7.params", ""};
constexpr ApplyDevice kDdnsMarlowCustom = {"00AA66000009", "10.61.6.9", "PN8100", "gen6-marlow-wpa.params", ""};
constexpr ApplyDevice kDdnsMarlowMaker = {"00AA6600000A", "10.61.6.10", "PN7100", "gen7-parameter-model.params",
                                          ""};
constexpr ApplyDevice kMobileHostile = {"00AA6600000B", "10.61.6.11", "PN7100", "mobile-hostile.params", ""};
constexpr ApplyDevice kMobilePlain = {"00AA6600000C", "10.61.6.12", "PN7100", "mobile-plain.params", ""};
constexpr ApplyDevice kDdnsGeneralOem = {"00AA6600000D", "10.61.6.13", "PN3100", "gen3-oem-wpa2.params", ""};
// Every device in this list is started in the one simulator of the suite.
const ApplyDevice kDevices[] = {kHostOnly, kPassword,         kSyncTime,        kWepWords,      kGone,
                                kMoving,   kDdnsGeneral,      kDdnsQ7,          kDdnsMarlowCustom,
                                kDdnsMarlowMaker, kMobileHostile, kMobilePlain, kDdnsGeneralOem};

// The longest wait for a simulator event such as a reboot or an address coming up.
constexpr auto kEventBudget = 15s;

// A fixture of lab/fixtures/ with some values replaced and some parameters added.
std::string FixtureWith(const char* base, const std::vector<std::pair<std::string, std::string>>& values) {
    // The fixture is read line by line. A trailing carriage return is dropped, so the values do
    // not keep it.
    std::ifstream in(lab::FixturePath(base));
    std::vector<std::pair<std::string, std::string>> params;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Lines without "=" are dropped, and the rest keep the order they had in the fixture.
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            params.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    for (const auto& value : values) {
        // Replaced and added values are both quoted: {"wireless_key2", ""} is written as
        // wireless_key2='', and {"ddns_provider", "24"} as ddns_provider='24'. A name not in the
        // fixture is appended at the end.
        const std::string quoted = "'" + value.second + "'";
        auto at = std::find_if(params.begin(), params.end(), [&](const auto& p) { return p.first == value.first; });
        if (at != params.end())
            at->second = quoted;
        else
            params.emplace_back(value.first, quoted);
    }
    // The text is rebuilt with "\r\n" after every line.
    std::string text;
    for (const auto& param : params)
        text += param.first + "=" + param.second + "\r\n";
    return text;
}

class ServerKeeperApplyLab : public RebootingDeviceLab {
  protected:
    // Registers the fixtures the suite derives, then one device line per kDevices entry, then
    // starts them all in dev1. The fixtures must be registered before StartDevices, because the
    // device lines name them.
    static void SetUpTestSuite() {
        lab::DeviceSimulator::Options options;
        // Firmware character 5 keeps its WEP keys as they are; the key length, the encryption and the
        // booleans are spelt in words.
        options.fixtures.emplace_back("wep-words.params",
                                      FixtureWith("gen4-q7-wep.params", {{"system_info_firmwareversion", "PN6103-SETR-0540"},
                                                                         {"wireless_wlmode", "Infra"},
                                                                         {"wireless_keylength", "64bit"},
                                                                         {"wireless_keyformat", "HEX"},
                                                                         {"wireless_authmode", "Open"},
                                                                         {"wireless_key1", "A1B2C3D4E5"},
                                                                         {"wireless_key2", ""},
                                                                         {"network_resetip", "Yes"}}));
        // The general family's "ddns_" names without the "1_" stay empty: the setter must not write them.
        options.fixtures.emplace_back("ddns-general.params",
                                      FixtureWith("gen2-general.params", {{"ddns_provider", "24"},
                                                                          {"ddns_hostname", ""},
                                                                          {"ddns_usernameemail", ""},
                                                                          {"ddns_passwordkey", ""}}));
        // The names the "Q7" setter writes besides the ones its getter reads.
        options.fixtures.emplace_back("ddns-q7.params",
                                      FixtureWith("gen4-q7-wep.params", {{"ddns_provider", "5"},
                                                                         {"ddns_qmtx_tempcustomserver", "0"},
                                                                         {"ddns_qmtx_tempservername", ""},
                                                                         {"ddns_qmtx_temphostnameonly", ""},
                                                                         {"ddns_qmtx_tempdomainname", ""}}));
        // A second stream at 176x144 is shared by both mobile fixtures. Only the region-size
        // capability differs between them.
        const std::vector<std::pair<std::string, std::string>> secondStream = {
            {"videoin_c0_s1_resolution", "176x144"}};
        // The hostile size text carries "&system_reset=1" after a size.
        // MobileViewTakesOnlyAPlainRegionSize expects it to be refused.
        auto hostile = secondStream;
        hostile.emplace_back("capability_videoin_resolution", "176x144&system_reset=1");
        auto plain = secondStream;
        // A list of two sizes. The apply test expects 320x240 from it to appear in the command as
        // roi_c0_s1_size.
        plain.emplace_back("capability_videoin_resolution", "640x480,320x240");
        options.fixtures.emplace_back("mobile-hostile.params", FixtureWith("gen7-parameter-model.params", hostile));
        options.fixtures.emplace_back("mobile-plain.params", FixtureWith("gen7-parameter-model.params", plain));

        for (const ApplyDevice& device : kDevices) {
            // A name starting with "gen" is a lab fixture and is resolved with FixturePath. Any
            // other name, such as "wep-words.params", is passed as it stands and is matched to a
            // fixture registered above.
            const std::string params = std::string(device.params).rfind("gen", 0) == 0
                                           ? lab::FixturePath(device.params)
                                           : std::string(device.params);
            options.deviceLines.push_back(std::string("mac=") + device.mac + " name=" + device.model + "-SETR-" +
                                          device.mac + " model=" + device.model + " address=" + device.address +
                                          " reboot-ms=1500 params=" + params + " " + device.extra);
        }
        StartDevices(options);
    }

    // The shared short waits, with a short pause for ad-hoc wireless and a short link-local grace.
    ServerKeeperServices Services() override {
        // Both added waits are needed only by this suite. The rest come from ShortWaits.
        ServerKeeperServices services = ShortWaits();
        services.waits.adhocPauseMs = 200;
        services.waits.linkLocalGraceMs = 2000;
        return services;
    }

    // Creates the keeper; a device with a password is given kOldPassword at the one prompt.
    void Connect(const ApplyDevice& device, uint32_t capability = 0) {
        // Exactly one password is queued, for the first login prompt. A second prompt would find
        // nothing queued.
        if (std::string(device.extra).find("password=") != std::string::npos)
            prompter_.QueuePassword(std::string(kOldPassword));
        CreateKeeper(device.mac, device.address, capability);
    }

    static std::string Param(const ApplyDevice& device, const std::string& name) {
        return RebootingDeviceLab::Param(device.mac, name);
    }
    static std::vector<std::string> SetParamData(const ApplyDevice& device) {
        return RebootingDeviceLab::SetParamData(device.mac);
    }

    // Matches a whole trace line exactly.
    bool Traced(const std::string& line) const {
        return std::find(traces_.begin(), traces_.end(), line) != traces_.end();
    }
    // Whether `first` was traced before `second`, both traced.
    bool TracedBefore(const std::string& first, const std::string& second) const {
        // Only the first occurrence of each line counts, and the positions are compared as
        // iterators.
        const auto a = std::find(traces_.begin(), traces_.end(), first);
        const auto b = std::find(traces_.begin(), traces_.end(), second);
        return a != traces_.end() && b != traces_.end() && a < b;
    }

    // Whether the device accepts a request with this password now.
    int32_t Login(const ApplyDevice& device, const char* password) {
        // Gives 0 when the device accepts the password, or an error such as SERVER_E_AUTH_REFUSED.
        return RootLogin(Controller(), device.address, password);
    }
};

TEST_F(ServerKeeperApplyLab, HostNameAloneRebootsAndReconnectsWithTheOldPassword) {
    Connect(kHostOnly);
    // Events before this mark are ignored by WaitForEvent, so a reboot from an earlier test cannot
    // satisfy it.
    const size_t mark = simulator_->EventCount();
    ASSERT_EQ(keeper_->SetHostName("Front Door"), 0);
    ASSERT_EQ(keeper_->Apply(), 0) << testing::PrintToString(traces_);

    // Apply returns only after the reboot, so the event should already be there within the budget.
    EXPECT_TRUE(simulator_->WaitForEvent(kHostOnly.mac, "reboot", mark, kEventBudget));
    EXPECT_EQ(Param(kHostOnly, "system_hostname"), "Front Door");
    EXPECT_EQ(keeper_->Settings().hostName, "Front Door") << "the reload reads the device afresh";
    // Without a pending password, the login after the reboot uses the password given at the first
    // prompt.
    EXPECT_EQ(keeper_->Password(), kOldPassword);
    EXPECT_EQ(prompter_.Lines().size(), 1u) << "only the first login asked: " << testing::PrintToString(prompter_.Lines());
    // A zero wait only checks the events already recorded since the mark, and none of them may be
    // a password change.
    EXPECT_FALSE(simulator_->WaitForEvent(kHostOnly.mac, "password", mark, 0ms));
    for (const std::string& data : SetParamData(kHostOnly))
        EXPECT_EQ(data.find("security_user_i0_pass"), std::string::npos) << data;
    // The batch is written, then the reboot is waited for, then the manager is reloaded, in that
    // order.
    EXPECT_TRUE(TracedBefore("[CServerKeeper] ServerManager_UpdateRemoteConfigBlock:0",
                             "[CServerKeeper] Waiting Rebooting Server:0"));
    EXPECT_TRUE(TracedBefore("[CServerKeeper] Waiting Rebooting Server:0", "[CServerKeeper] aux_ReloadServerMgr:0"));
    EXPECT_TRUE(Traced("[CServerKeeper] Set SystemTime auto:0")) << "the loaded mode of an updating device";
}

TEST_F(ServerKeeperApplyLab, NewPasswordIsSetAfterTheReloadAndBecomesTheLogin) {
    Connect(kPassword);
    // The new password only becomes pending here. Nothing reaches the device until Apply.
    ASSERT_EQ(keeper_->SetRootPassword(kNewPassword), 0);
    EXPECT_TRUE(keeper_->PasswordPending());
    ASSERT_EQ(keeper_->SetHostName("Back Door"), 0);
    ASSERT_EQ(keeper_->Apply(), 0) << testing::PrintToString(traces_);

    // The password block is written after the reload, so the login after the reboot still uses the
    // old password.
    EXPECT_TRUE(TracedBefore("[CServerKeeper] aux_ReloadServerMgr:0",
                             "[CServerKeeper] ServerManager_SetSystemPasswdBlock:0"));
    EXPECT_EQ(keeper_->Password(), kNewPassword);
    EXPECT_FALSE(keeper_->PasswordPending());
    // The device itself now refuses the old password and takes the new one.
    EXPECT_EQ(Login(kPassword, kOldPassword), SERVER_E_AUTH_REFUSED);
    EXPECT_EQ(Login(kPassword, kNewPassword), 0);
    // The keeper's connection goes on with the new login.
    EXPECT_EQ(ServerManager_GetRemoteConfigBlock(keeper_->Manager()), 0);
    // No trace line may contain the new password in clear.
    for (const std::string& line : traces_)
        EXPECT_EQ(line.find(kNewPassword), std::string::npos) << line;
}

// Synchronising with the PC sends the PC's date and time as they are after the reboot and the reload.
TEST_F(ServerKeeperApplyLab, SyncWithThePcSendsTheTimeOfTheDateTimeStep) {
    Connect(kSyncTime);
    ASSERT_EQ(keeper_->SetDateTimeMode(1), 0);
    ASSERT_EQ(keeper_->SetHostName("Clock"), 0);
    // before and after bracket the whole apply, which the time sent must fall within.
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(keeper_->Apply(), 0) << testing::PrintToString(traces_);
    const std::time_t after = std::time(nullptr);

    EXPECT_TRUE(TracedBefore("[CServerKeeper] aux_ReloadServerMgr:0", "[CServerKeeper] Set SystemTime sync with pc:0"));
    std::tm sent{};
    std::istringstream text(Param(kSyncTime, "system_date") + " " + Param(kSyncTime, "system_time"));
    // The device keeps the date and time as "%Y/%m/%d" and "%H:%M:%S". They are parsed together as
    // one local time.
    text >> std::get_time(&sent, "%Y/%m/%d %H:%M:%S");
    ASSERT_FALSE(text.fail()) << text.str();
    // -1 lets mktime decide daylight saving for that local time, so the value compares with time()
    // on the same clock.
    sent.tm_isdst = -1;
    const std::time_t sentAt = std::mktime(&sent);
    // Within the apply, and not before the device came back from its reboot.
    EXPECT_GE(sentAt, before);
    EXPECT_LE(sentAt, after);
    const std::vector<std::string> sets = SetParamData(kSyncTime);
    ASSERT_FALSE(sets.empty());
    // The last setparam request carries system_date, so the time was sent after the batch.
    EXPECT_NE(sets.back().find("system_date="), std::string::npos) << "the date and time came after the batch";
}

TEST_F(ServerKeeperApplyLab, WritesBackInTheDevicesOwnSpellings) {
    Connect(kWepWords);
    TWirelessConfig config = keeper_->Settings().wirelessConfig;
    // These three confirm that the fixture's spellings were recognised: encryption on, the key
    // length written with a suffix, and the encryption written as a word.
    ASSERT_EQ(config.encryption, 1u);
    ASSERT_TRUE(config.keyLengthSuffix);
    ASSERT_TRUE(config.encryptionIsWord);
    config.keyLength = 128;
    config.keys[0] = "00112233445566778899AABBCC";
    config.authentication = 2;
    config.mode = 2;
    config.channel = 11;
    ASSERT_EQ(keeper_->SetWirelessConfig(config), 0);
    ASSERT_EQ(keeper_->SetDhcp(false), 0);
    // The switch to ad hoc adds the prompt and the pause checked below.
    keeper_->SetSwitchToAdhoc(true);
    ASSERT_EQ(keeper_->Apply(), 0) << testing::PrintToString(traces_);

    // Each value is written back in the spelling the device used. The key length 128 keeps its
    // suffix as "128bit", encryption is "YES", and the fixture's "Yes" reset flag becomes "No"
    // with DHCP off.
    EXPECT_EQ(Param(kWepWords, "wireless_keylength"), "128bit");
    EXPECT_EQ(Param(kWepWords, "wireless_encrypt"), "YES");
    EXPECT_EQ(Param(kWepWords, "wireless_keyformat"), "HEX");
    EXPECT_EQ(Param(kWepWords, "wireless_authmode"), "Shared") << "the record's authentication in the device's case";
    EXPECT_EQ(Param(kWepWords, "wireless_wlmode"), "Adhoc");
    EXPECT_EQ(Param(kWepWords, "wireless_channel"), "11");
    EXPECT_EQ(Param(kWepWords, "wireless_key1"), "00112233445566778899AABBCC");
    EXPECT_EQ(Param(kWepWords, "network_resetip"), "No");
    EXPECT_EQ(prompter_.Lines().back(), "Switch Network|You can switch to Ad-Hoc mode now.");
    EXPECT_TRUE(Traced("[CServerKeeper] Adhoc mode, sleep 60 seconds."));

    // Encryption off, after the reload, in the same word.
    config = keeper_->Settings().wirelessConfig;
    // The reload read the new length back from the device's "128bit".
    ASSERT_EQ(config.keyLength, 128);
    config.encryption = 0;
    config.mode = 1;
    ASSERT_EQ(keeper_->SetWirelessConfig(config), 0);
    ASSERT_EQ(keeper_->Apply(), 0) << testing::PrintToString(traces_);
    // Switching encryption off uses the same word family as switching it on.
    EXPECT_EQ(Param(kWepWords, "wireless_encrypt"), "NO");
    EXPECT_EQ(Param(kWepWords, "wireless_wlmode"), "Infra");
}

TEST_F(ServerKeeperApplyLab, ADeviceThatNeverComesBackFailsTheApply) {
    // "never-back" makes the simulated device stay down after its reboot.
    Connect(kGone);
    ASSERT_EQ(keeper_->SetHostName("Lost"), 0);
    ASSERT_EQ(keeper_->SetRootPassword(kNewPassword), 0);
    EXPECT_EQ(keeper_->Apply(), -1);
    // The reboot wait's result is traced in hex, so -1 shows as ffffffff.
    EXPECT_TRUE(Traced("[CServerKeeper] Waiting Rebooting Server:ffffffff"));
    EXPECT_FALSE(Traced("[CServerKeeper] aux_ReloadServerMgr:0"));
    // The password step comes after the reload, and since the reload never ran, the password stays
    // pending.
    EXPECT_TRUE(keeper_->PasswordPending()) << "no password was changed";
}

TEST_F(ServerKeeperApplyLab, FollowsTheDeviceToItsNewAddress) {
    Connect(kMoving);
    const size_t mark = simulator_->EventCount();
    // Changing the address makes the keeper look for the device at its new address after the
    // reboot.
    ASSERT_EQ(keeper_->SetIpAddress(kMovedTo), 0);
    ASSERT_EQ(keeper_->Apply(), 0) << testing::PrintToString(traces_);
    EXPECT_EQ(keeper_->IpText(), kMovedTo);
    EXPECT_EQ(keeper_->Settings().ipAddress, kMovedTo);
    EXPECT_EQ(keeper_->Settings().loadedIp, kMovedTo);
    lab::DeviceSimulator::Event up;
    // The "up" event gives the address the device came back on.
    ASSERT_TRUE(simulator_->WaitForEvent(kMoving.mac, "up", mark, kEventBudget, &up));
    EXPECT_EQ(up.address, kMovedTo);
}

// Each generation's DDNS setter writes its own parameter names, where the getter of the same generation reads
// them back after a reload: what is set is what the keeper loads. "ddns_enable" keeps the spelling it had,
// switched on with the settings and off alone.
TEST_F(ServerKeeperApplyLab, DdnsSettingsLandOnEachGenerationsNamesAndReadBackTheSame) {
    const struct {
        ApplyDevice device;
        const char* provider;
        const char* server;
        const char* hostName;
        const char* disabled; // "ddns_enable" switched off
        // The parameters each generation's setter must leave on the device, with their expected
        // values.
        std::vector<std::pair<const char*, const char*>> expected;
    } kCases[] = {
        {kDdnsGeneral, "24", "ddns2.corp.example", "cam", "0",
         {{"ddns_enable", "1"},
          {"ddns_1_customenable", "1"},
          {"ddns_1_servername", "ddns2.corp.example"},
          {"ddns_provider", "5"},
          {"ddns_1_hostname", "cam"},
          {"ddns_1_usernameemail", "me@corp.example"},
          {"ddns_1_passwordkey", "key-1"},
          {"ddns_hostname", ""},
          {"ddns_usernameemail", ""},
          {"ddns_passwordkey", ""}}},
        {kDdnsGeneralOem, "5", "", "cam", "NO",
         {{"ddns_enable", "YES"},
          {"ddns_1_customenable", "0"},
          {"ddns_provider", "5"},
          {"ddns_1_hostname", "cam"},
          {"ddns_1_usernameemail", "me@corp.example"},
          {"ddns_1_passwordkey", "key-1"}}},
        {kDdnsQ7, "24", "ddns.corp.example", "cam.corp.example", "no",
         {{"ddns_enable", "yes"},
          {"ddns_qmtx_servername", "ddns.corp.example"},
          {"ddns_qmtx_tempservername", "ddns.corp.example"},
          {"ddns_provider", "5"},
          {"ddns_qmtx_customserver", "1"},
          {"ddns_qmtx_tempcustomserver", "1"},
          {"ddns_qmtx_hostname", "cam"},
          {"ddns_qmtx_temphostnameonly", "cam"},
          {"ddns_qmtx_domainname", "corp.example"},
          {"ddns_qmtx_tempdomainname", "corp.example"},
          {"ddns_qmtx_email", "me@corp.example"},
          {"ddns_qmtx_key", "key-1"}}},
        {kDdnsMarlowCustom, "24", "ddns.corp.example", "cam", "False",
         {{"ddns_enable", "True"},
          {"ddns_provider", "CustomKavo300"},
          {"ddns_CustomKavo300_servername", "ddns.corp.example"},
          {"ddns_CustomKavo300_hostname", "cam"},
          {"ddns_CustomKavo300_usernameemail", "me@corp.example"},
          {"ddns_CustomKavo300_passwordkey", "key-1"}}},
        {kDdnsMarlowMaker, "5", "", "cam", "0",
         {{"ddns_enable", "1"},
          {"ddns_provider", "Kavo300"},
          {"ddns_Kavo300_hostname", "cam"},
          {"ddns_Kavo300_usernameemail", "me@corp.example"},
          {"ddns_Kavo300_passwordkey", "key-1"}}},
    };
    // Each case connects a fresh keeper and resets it at the end, so keeper_ is empty when the
    // next case starts.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.device.mac);
        Connect(c.device);
        // Settings without a key are refused.
        EXPECT_EQ(keeper_->SetDdnsSettings(c.provider, c.server, c.hostName, "me@corp.example", ""), -1);
        ASSERT_EQ(keeper_->SetDdnsSettings(c.provider, c.server, c.hostName, "me@corp.example", "key-1"), 0);
        EXPECT_EQ(keeper_->Settings().ddns.provider, c.provider);
        EXPECT_EQ(keeper_->Settings().ddns.hostName, c.hostName);
        // The settings are written straight through the manager, with no Apply and so no reboot.
        ASSERT_EQ(ServerManager_UpdateRemoteConfigBlock(keeper_->Manager()), 0);
        // For Q7, the host name "cam.corp.example" is split into "cam" and "corp.example", each
        // written under its name and its temp name. A custom server with provider "24" writes
        // provider "5" and a custom flag of 1, and reading back gives "24" again.
        for (const auto& expected : c.expected)
            EXPECT_EQ(Param(c.device, expected.first), expected.second) << expected.first;

        // A new keeper loads the settings from the device, so the checks below test the getter,
        // not the setter's cached copy.
        keeper_.reset();
        Connect(c.device);
        const DdnsSettings& loaded = keeper_->Settings().ddns;
        EXPECT_TRUE(loaded.enabled);
        EXPECT_EQ(loaded.provider, c.provider);
        EXPECT_EQ(loaded.server, c.server);
        EXPECT_EQ(loaded.hostName, c.hostName);
        EXPECT_EQ(loaded.user, "me@corp.example");
        EXPECT_EQ(loaded.key, "key-1");

        // Disabling writes only "ddns_enable", in the family of the spelling it had: "1"/"0",
        // "YES"/"NO", "yes"/"no", or "True"/"False".
        ASSERT_EQ(keeper_->SetDdnsEnabled(false), 0);
        ASSERT_EQ(ServerManager_UpdateRemoteConfigBlock(keeper_->Manager()), 0);
        EXPECT_EQ(Param(c.device, "ddns_enable"), c.disabled);
        keeper_.reset();
        Connect(c.device);
        EXPECT_FALSE(keeper_->Settings().ddns.enabled);
        keeper_.reset();
    }
}

// A region size that would add a parameter to the mobile-stream command is refused and nothing is sent;
// a plain one goes into the command.
TEST_F(ServerKeeperApplyLab, MobileViewTakesOnlyAPlainRegionSize) {
    Connect(kMobileHostile, kSecondStreamCapability);
    // The second-stream capability given to Connect is what makes the mobile view apply to this
    // device.
    ASSERT_TRUE(keeper_->MobileViewApplies());
    keeper_->SetMobileView(true);
    ASSERT_EQ(keeper_->SetHostName("Mobile"), 0);
    const size_t mark = simulator_->EventCount();
    // The apply reports the bad region size as its result.
    EXPECT_EQ(keeper_->Apply(), SERVER_KEEPER_E_BAD_REGION_SIZE);
    EXPECT_TRUE(Traced("[CServerKeeper] aux_SetMobileViewResolution:80006022"));
    // No setparam request may carry the region-size parameter.
    for (const std::string& data : SetParamData(kMobileHostile))
        EXPECT_EQ(data.find("roi_c0_s1_size"), std::string::npos) << data;
    // The batch with the host name was still sent, and the device still rebooted.
    EXPECT_TRUE(simulator_->WaitForEvent(kMobileHostile.mac, "reboot", mark, kEventBudget));
    keeper_.reset();
    // Clearing traces_ makes Traced see only the second keeper's lines.
    traces_.clear();

    Connect(kMobilePlain, kSecondStreamCapability);
    keeper_->SetMobileView(true);
    ASSERT_EQ(keeper_->SetHostName("Mobile"), 0);
    ASSERT_EQ(keeper_->Apply(), 0) << testing::PrintToString(traces_);
    EXPECT_TRUE(Traced("[CServerKeeper] aux_SetMobileViewResolution:0"));
    const std::vector<std::string> sets = SetParamData(kMobilePlain);
    ASSERT_FALSE(sets.empty());
    // The last setparam starts with the stream's resolution and codec, then carries
    // "&roi_c0_s1_size=320x240", the second size of the plain list.
    EXPECT_EQ(sets.back().rfind("videoin_c0_s1_resolution=176x144&videoin_c0_s1_codectype=mpeg4", 0), 0u) << sets.back();
    EXPECT_NE(sets.back().find("&roi_c0_s1_size=320x240"), std::string::npos) << sets.back();
}

} // namespace

// The server keeper's wireless operations against simulated devices with access points around them
// (setrova-devsim device in dev1): the survey as the wireless page lists it, none on a device without
// wireless, the channel range from the channel CGI, from the regulatory domain and the default for answers
// that make no sense, the connection test joining with the right key and not with a wrong one, the SSID and
// key quoted as the device reads them, and a WEP test whose authentication and key index reach the device
// with Apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/os_result.h"
#include "keeper/server_keeper.h"
#include "lab/labkit/device_lab.h"
#include "settings/access_point_choice.h"
#include "settings/site_survey.h"
#include "tests/keeper/rebooting_device_lab.h"
#include "tests/support/sim_device_line.h"

namespace {

struct WirelessDevice {
    SimDevice device;
    const char* params; // a file of lab/fixtures/
    const char* extra;  // wireless keys of its line
};

constexpr WirelessDevice kWpa2 = {
    {"00AA5F000001", "10.61.15.1", ""}, "gen3-oem-wpa2.params", "channels=1-13 domain=s"};
constexpr WirelessDevice kWep = {{"00AA5F000002", "10.61.15.2", ""}, "gen6-marlow-wep.params", "domain=e"};
constexpr WirelessDevice kUs = {{"00AA5F000003", "10.61.15.3", ""}, "gen6-marlow-wpa.params", "domain=US"};
constexpr WirelessDevice kReversed = {
    {"00AA5F000004", "10.61.15.4", ""}, "gen6-marlow-wpa.params", "channels=13-1"};
constexpr WirelessDevice kAbsurd = {
    {"00AA5F000005", "10.61.15.5", ""}, "gen6-marlow-wpa.params", "channels=1-4294967295 domain=e"};
constexpr WirelessDevice kNoDomain = {{"00AA5F000006", "10.61.15.6", ""}, "gen6-marlow-wpa.params", ""};
constexpr WirelessDevice kNoWireless = {{"00AA5F000007", "10.61.15.7", ""}, "gen2-general.params", ""};
const WirelessDevice kDevices[] = {kWpa2, kWep, kUs, kReversed, kAbsurd, kNoDomain, kNoWireless};

constexpr char kPcAddress[] = "10.61.0.10";
constexpr char kTestStart[] = "/cgi-bin/admin/wlconn_test_start.cgi";

// Answers of the access-point choice: the key given, nothing else.
class KeyAnswers : public IAccessPointAnswers {
  public:
    explicit KeyAnswers(std::string key) : key_(std::move(key)) {}
    bool AskHiddenSsid(std::string*) override { return false; }
    bool AskAdhocChannel(uint32_t*) override { return false; }
    bool AskWepKey(std::string* key) override { return Give(key); }
    bool AskWpaKey(std::string* key) override { return Give(key); }

  private:
    bool Give(std::string* key) {
        *key = key_;
        return true;
    }
    std::string key_;
};

class ServerKeeperWirelessLab : public RebootingDeviceLab {
  protected:
    static void SetUpTestSuite() {
        lab::DeviceSimulator::Options options;
        for (const WirelessDevice& device : kDevices) {
            options.deviceLines.push_back(
                SimDeviceLine(device.device) + " params=" + lab::FixturePath(device.params) +
                " aps=" + lab::FixturePath("wireless-lab.aps") + " " + device.extra);
        }
        StartDevices(options);
    }

    // The device's time to join is a few milliseconds here; its result comes after one "testing" answer.
    ServerKeeperServices Services() override {
        ServerKeeperServices services = ShortWaits();
        services.waits.wirelessTestSettleMs = 20;
        services.waits.wirelessResultTimeoutMs = 5000;
        return services;
    }

    void Connect(const WirelessDevice& device) { CreateKeeper(device.device.mac, device.device.address); }

    // The access point named `ssid` in the device's survey.
    SurveyAccessPoint Listed(const std::string& ssid) {
        std::string reply;
        EXPECT_EQ(keeper_->SiteSurvey(&reply), 0);
        for (const SurveyAccessPoint& ap : SiteSurvey_Read(reply)) {
            if (ap.ssid == ssid)
                return ap;
        }
        ADD_FAILURE() << ssid << " is not listed";
        return {};
    }

    // The record of the access point, with this key, as the wireless page makes it.
    TWirelessConfig Chosen(const std::string& ssid, const std::string& key) {
        KeyAnswers answers(key);
        AccessPointChoice choice;
        EXPECT_EQ(AccessPoint_Choose(Listed(ssid), keeper_->Wpa2Capable(), answers, prompter_, &choice), 0);
        return choice.config;
    }

    // The bodies of the device's connection-test starts, as the simulator logs them (LF as %0A).
    static std::vector<std::string> TestStarts(const WirelessDevice& device) {
        std::vector<std::string> data;
        for (const auto& request : simulator_->Requests(device.device.mac)) {
            if (request.path == kTestStart)
                data.push_back(request.data);
        }
        return data;
    }
};

TEST_F(ServerKeeperWirelessLab, SurveyListsTheDevicesLinesLastFirstWithoutOtherModes) {
    Connect(kWpa2);
    std::string reply;
    ASSERT_EQ(keeper_->SiteSurvey(&reply), 0);
    const std::vector<SurveyAccessPoint> list = SiteSurvey_Read(reply);
    std::vector<std::string> names;
    for (const SurveyAccessPoint& ap : list)
        names.push_back(ap.ssid);
    // "odd-mode" has mode 2; "hidden-net" is listed without its name.
    EXPECT_EQ(names,
              (std::vector<std::string>{"peer", "", "say\"hi\"", "lab-wep", "lab-wpa2", "lab-wpa2-only"}));
    ASSERT_EQ(list.size(), 6u);
    EXPECT_TRUE(list[0].adhoc);
    EXPECT_EQ(list[4].bssid, "00:1A:2B:3C:4D:01");
    EXPECT_EQ(list[4].channel, " 6");
    EXPECT_STREQ(SiteSurvey_EncryptionWord(list[4]), "WPA2 Auto");
    EXPECT_STREQ(SiteSurvey_AlgorithmWord(list[4]), "TKIP/AES");
    EXPECT_EQ(list[4].signal, "80");
}

TEST_F(ServerKeeperWirelessLab, NoSurveyOnADeviceWithoutWireless) {
    Connect(kNoWireless);
    std::string reply = "left";
    EXPECT_EQ(keeper_->SiteSurvey(&reply), SERVER_KEEPER_E_NO_WIRELESS);
    EXPECT_TRUE(reply.empty());
    for (const auto& request : simulator_->Requests(kNoWireless.device.mac))
        EXPECT_NE(request.path, "/cgi-bin/admin/sitesurvey.cgi");
}

TEST_F(ServerKeeperWirelessLab, ChannelRangeFromTheDeviceItsDomainOrTheDefault) {
    const struct {
        const char* name;
        WirelessDevice device;
        uint32_t first, last;
        int32_t region;
    } kCases[] = {
        // The CGI's 1-13 stands; the domain "s" (10-11) is not used.
        {"channel CGI", kWpa2, 1, 13, kChannelRegionFromDevice},
        {"domain e", kWep, 1, 13, 1},
        {"domain US", kUs, 1, 14, kChannelRegionDefault},
        {"first above last", kReversed, 1, 14, kChannelRegionDefault},
        {"absurd last", kAbsurd, 1, 14, kChannelRegionDefault},
        {"no domain", kNoDomain, 1, 14, kChannelRegionDefault},
    };
    for (const auto& c : kCases) {
        keeper_.reset();
        Connect(c.device);
        uint32_t first = 0, last = 0;
        EXPECT_EQ(keeper_->GetChannelRange(&first, &last), 0) << c.name;
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(last, c.last) << c.name;
        EXPECT_EQ(keeper_->ChannelRegion(), c.region) << c.name;
    }
}

TEST_F(ServerKeeperWirelessLab, ConnectionTestJoinsWithTheRightKeyOnly) {
    Connect(kWpa2);
    const TWirelessConfig loaded = keeper_->Settings().wirelessConfig;
    const TWirelessConfig right = Chosen("lab-wpa2", "wpa2passphrase");
    EXPECT_EQ(keeper_->TestWirelessConnection(right, kPcAddress), 0);
    const TWirelessConfig wrong = Chosen("lab-wpa2", "wrongpassphrase");
    EXPECT_EQ(keeper_->TestWirelessConnection(wrong, kPcAddress), OS_FAIL);
    EXPECT_EQ(keeper_->Settings().wirelessConfig.ssid, loaded.ssid);
    EXPECT_EQ(keeper_->Settings().wirelessConfig.preSharedKey, loaded.preSharedKey);

    const std::vector<std::string> starts = TestStarts(kWpa2);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], "EZ_SSID=\"lab-wpa2\"%0AEZ_NetworkType=Infra%0AEZ_Channel=0%0AEZ_Encrypt=22%0A"
                         "EZ_Key=\"wpa2passphrase\"%0AEZ_RemoteIP=10.61.0.10");
    // Every answer is traced, the device's "testing" one and its verdict.
    EXPECT_NE(std::find(traces_.begin(), traces_.end(),
                        "[Wireless Connect testing] Server Return:'02' testing\r\n"),
              traces_.end());
}

TEST_F(ServerKeeperWirelessLab, SsidAndKeyGoQuotedWithTheirQuotesEscaped) {
    Connect(kWpa2);
    TWirelessConfig config;
    config.ssid = "say\"hi\"";
    config.mode = 1;
    config.encryption = 3;
    config.algorithm = 2;
    config.preSharedKey = "quoted\\pass`";
    config.testEncryptionCode = "22";
    EXPECT_EQ(keeper_->TestWirelessConnection(config, kPcAddress), 0);
    const std::vector<std::string> starts = TestStarts(kWpa2);
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.back(),
              "EZ_SSID=\"say\\\"hi\\\"\"%0AEZ_NetworkType=Infra%0AEZ_Channel=0%0AEZ_Encrypt=22%0A"
              "EZ_Key=\"quoted\\\\pass\\`\"%0AEZ_RemoteIP=10.61.0.10");
    // A line break in the SSID would add a line of its own: refused, nothing sent.
    config.ssid = "lab\nEZ_Key=x";
    EXPECT_EQ(keeper_->TestWirelessConnection(config, kPcAddress), OS_E_BAD_ARGUMENT);
    EXPECT_EQ(TestStarts(kWpa2).size(), starts.size());
}

TEST_F(ServerKeeperWirelessLab, WepTestFindsTheAuthenticationAndKeyIndexThatReachTheDevice) {
    Connect(kWep);
    ASSERT_FALSE(keeper_->Wpa2Capable());
    const TWirelessConfig chosen = Chosen("lab-wep", "abcde");
    ASSERT_EQ(chosen.encryption, 1u);
    ASSERT_EQ(keeper_->SetWirelessConfig(chosen), 0);
    ASSERT_EQ(keeper_->TestWirelessConnection(chosen, kPcAddress), 0);
    // The 5-character ASCII key goes as ten hexadecimal digits.
    ASSERT_FALSE(TestStarts(kWep).empty());
    EXPECT_NE(TestStarts(kWep).back().find("%0AEZ_Key=6162636465%0A"), std::string::npos);
    const TWirelessConfig& found = keeper_->Settings().wirelessConfig;
    EXPECT_EQ(found.authentication, 2u);
    EXPECT_EQ(found.defaultKey, 3u);
    EXPECT_EQ(found.keys[2], "abcde");

    ASSERT_EQ(keeper_->Apply(), 0) << testing::PrintToString(traces_);
    const char* mac = kWep.device.mac;
    EXPECT_EQ(Param(mac, "wireless_ssid"), "lab-wep");
    EXPECT_EQ(Param(mac, "wireless_encrypt"), "1");
    EXPECT_EQ(Param(mac, "wireless_authmode"), "Shared");
    EXPECT_EQ(Param(mac, "wireless_keyselect"), "3");
    EXPECT_EQ(Param(mac, "wireless_key3"), "abcde");
    EXPECT_EQ(Param(mac, "wireless_keyformat"), "ascii");
    // The keeper reloaded after the reboot reads the same record back.
    const TWirelessConfig& reloaded = keeper_->Settings().wirelessConfig;
    EXPECT_EQ(reloaded.ssid, "lab-wep");
    EXPECT_EQ(reloaded.authentication, 2u);
    EXPECT_EQ(reloaded.defaultKey, 3u);
}

} // namespace

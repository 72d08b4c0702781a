// setrova-cli wifi and the wireless settings of setup against devices with access points around them
// (setrova-devsim device in dev1), with the keeper's own waits: the survey as the wizard lists it, the
// channel range with its source, connection tests that join with the right key and not with a wrong one (the
// key from a file or standard input, never printed), the WEP authentication and key index, WPA2 refused on a
// device without it while "WPA2 Auto" is tested as WPA-PSK, a missing key refused before anything is sent,
// and a setup that puts the device on Wi-Fi and finds the settings on it after its reboot.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "lab/labkit/lab_env.h"
#include "tests/keeper/sim_device_cli_lab.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/text_parts.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kRunLimit = 120s;      // a test: eight seconds of joining and its result reads
constexpr auto kSetupRunLimit = 400s; // beyond the keeper's own reboot wait
constexpr char kTestStart[] = "/cgi-bin/admin/wlconn_test_start.cgi";

// The devices' lines: each a generation-2 device line with its own parameters and the lab's access points.
std::string Extra(const char* params, const char* keys) {
    return std::string("params=") + lab::FixturePath(params) +
           " aps=" + lab::FixturePath("wireless-lab.aps") + " " + keys;
}
const std::string kWpa2Extra = Extra("gen3-oem-wpa2.params", "channels=1-13");
const std::string kWepExtra = Extra("gen6-marlow-wep.params", "domain=e");
const std::string kSetupExtra = Extra("gen3-oem-wpa2.params", "");
const SimDevice kWpa2 = {"00AA5F000011", "10.61.15.11", kWpa2Extra.c_str()};
const SimDevice kWep = {"00AA5F000012", "10.61.15.12", kWepExtra.c_str()};
const SimDevice kSetup = {"00AA5F000013", "10.61.15.13", kSetupExtra.c_str()};

class WifiCli : public SimDeviceCliLab {
  protected:
    static void SetUpTestSuite() { StartDevices({kWpa2, kWep, kSetup}); }

    static ProgramRun Cli(std::vector<std::string> args,
                          const std::optional<std::string>& input = std::nullopt) {
        return RunCli(std::move(args), kRunLimit, input);
    }

    static std::vector<std::string> TestStarts(const SimDevice& device) {
        std::vector<std::string> data;
        for (const auto& request : simulator_->Requests(device.mac)) {
            if (request.path == kTestStart)
                data.push_back(request.data);
        }
        return data;
    }

    std::string KeyFile(const std::string& key) {
        const std::string path = dir_.path() + "/key";
        std::ofstream(path) << key << "\n";
        return path;
    }

    ScopedTempDir dir_{"wifi-cli"};
};

void ExpectNoSecret(const ProgramRun& run, const std::string& secret) {
    EXPECT_EQ(run.out.find(secret), std::string::npos);
    EXPECT_EQ(run.err.find(secret), std::string::npos);
}

TEST_F(WifiCli, SurveyListsTheNetworksLastLineFirst) {
    const ProgramRun json = Cli({"wifi", "survey", "--mac", kWpa2.mac, "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    ExpectContainsAll(
        json.out,
        {"{\"number\": \" 7\", \"ssid\": \"peer\", \"mode\": \"Ad-Hoc\", \"bssid\": \"00:1A:2B:3C:4D:06\", "
         "\"channel\": \" 3\", \"encryption\": \"-\", \"algorithm\": \"\", \"code\": \"00\", "
         "\"signal\": \"10\"}",
         "\"ssid\": \"say\\\"hi\\\"\"", "\"result\": \"0x00000000\""});
    EXPECT_EQ(json.out.find("odd-mode"), std::string::npos);
    // Last line first: the hidden network (line 6) before lab-wep (line 3) before lab-wpa2-only (line 1).
    EXPECT_LT(json.out.find("00:1A:2B:3C:4D:05"), json.out.find("lab-wep"));
    EXPECT_LT(json.out.find("lab-wep"), json.out.find("lab-wpa2-only"));

    const ProgramRun text = Cli({"wifi", "survey", "--mac", kWpa2.mac});
    ASSERT_EQ(text.status, 0) << text.err;
    ExpectContainsAll(text.out, {"(hidden)", "lab-wpa2", "WPA2 Auto", "TKIP/AES", "80%"});
}

TEST_F(WifiCli, ChannelsFromTheDeviceOrItsDomain) {
    const ProgramRun device = Cli({"wifi", "channels", "--mac", kWpa2.mac});
    ASSERT_EQ(device.status, 0) << device.err;
    EXPECT_EQ(device.out, "channels: 1-13 (from the device)\n");
    const ProgramRun domain = Cli({"wifi", "channels", "--mac", kWep.mac, "--json"});
    ASSERT_EQ(domain.status, 0) << domain.err;
    EXPECT_EQ(domain.out, "{\"first\": 1, \"last\": 13, \"source\": \"region\", \"region\": 1}\n");
}

TEST_F(WifiCli, TestJoinsWithTheRightKeyOnlyAndNeverShowsIt) {
    const ProgramRun right = Cli({"wifi", "test", "--mac", kWpa2.mac, "--ssid", "lab-wpa2", "--key-file",
                                  KeyFile("wpa2passphrase"), "--json"});
    EXPECT_EQ(right.status, 0) << right.err;
    ExpectContainsAll(right.out,
                      {"\"ssid\": \"lab-wpa2\"", "\"joined\": true", "\"result\": \"0x00000000\""});
    ExpectNoSecret(right, "wpa2passphrase");
    ASSERT_FALSE(TestStarts(kWpa2).empty());
    EXPECT_EQ(TestStarts(kWpa2).back(), "EZ_SSID=\"lab-wpa2\"%0AEZ_NetworkType=Infra%0AEZ_Channel=0%0A"
                                        "EZ_Encrypt=22%0AEZ_Key=\"wpa2passphrase\"%0AEZ_RemoteIP=10.61.0.10");

    const ProgramRun wrong = Cli({"wifi", "test", "--mac", kWpa2.mac, "--ssid", "lab-wpa2", "--key", "-"},
                                 std::string("notthekey1\n"));
    EXPECT_EQ(wrong.status, 1) << wrong.err;
    EXPECT_NE(wrong.out.find("lab-wpa2: the device could not join the network"), std::string::npos)
        << wrong.out;
    ExpectNoSecret(wrong, "notthekey1");
}

TEST_F(WifiCli, WepTestTellsTheAuthenticationAndKeyIndex) {
    const ProgramRun run =
        Cli({"wifi", "test", "--mac", kWep.mac, "--ssid", "lab-wep", "--key", "-"}, std::string("abcde\n"));
    EXPECT_EQ(run.status, 0) << run.err;
    ExpectContainsAll(run.out,
                      {"lab-wep: the device joined the network", "authentication: Shared", "key index: 3"});
    ASSERT_FALSE(TestStarts(kWep).empty());
    EXPECT_NE(TestStarts(kWep).back().find("%0AEZ_Key=6162636465%0A"), std::string::npos);
}

// gen6-marlow-wep.params has no WPA2: a WPA2 network is refused, a "WPA2 Auto" one is joined with WPA-PSK.
TEST_F(WifiCli, DeviceWithoutWpa2RefusesWpa2AndTestsWpa2AutoAsWpaPsk) {
    const size_t starts = TestStarts(kWep).size();
    const ProgramRun refused = Cli({"wifi", "test", "--mac", kWep.mac, "--ssid", "lab-wpa2-only",
                                    "--key-file", KeyFile("wpa2onlypass")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Incorrect AP: Invalid AP, camera does not support WPA2 encryption"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(TestStarts(kWep).size(), starts);

    const ProgramRun automatic = Cli(
        {"wifi", "test", "--mac", kWep.mac, "--ssid", "lab-wpa2", "--key-file", KeyFile("wpa2passphrase")});
    EXPECT_EQ(automatic.status, 0) << automatic.err;
    ASSERT_EQ(TestStarts(kWep).size(), starts + 1);
    EXPECT_NE(TestStarts(kWep).back().find("%0AEZ_Encrypt=11%0A"), std::string::npos);
}

TEST_F(WifiCli, RefusedBeforeAnythingIsSent) {
    const size_t starts = TestStarts(kWpa2).size();
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } kCases[] = {
        {{"wifi", "test", "--mac", kWpa2.mac, "--ssid", "lab-wpa2"},
         1,
         "no network chosen: the network needs its key: --key-file FILE or --key -"},
        {{"wifi", "test", "--mac", kWpa2.mac, "--ssid", "lab-wpa2", "--key-file", KeyFile("short")},
         1,
         "the pre-shared key is refused"},
        {{"wifi", "test", "--mac", kWpa2.mac, "--ssid", "peer", "--channel", "12"},
         1,
         "--channel takes 1 to 11"},
        {{"wifi", "test", "--mac", kWpa2.mac, "--ssid", "nowhere"},
         1,
         "the device's survey lists no network nowhere"},
        {{"wifi", "test", "--mac", kWpa2.mac, "--ssid", "lab-wpa2", "--key", "wpa2passphrase"},
         2,
         "--key takes only - (standard input)"},
        {{"wifi", "test", "--mac", kWpa2.mac}, 2, "name the network with --ssid"},
    };
    for (const auto& c : kCases) {
        const ProgramRun run = Cli(c.args);
        EXPECT_EQ(run.status, c.status) << c.message << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(TestStarts(kWpa2).size(), starts);
}

TEST_F(WifiCli, SetupPutsTheDeviceOnWifiAndFindsTheSettingsAfterItsReboot) {
    const ProgramRun run =
        RunCli({"setup", "--mac", kSetup.mac, "--set", "wireless_ssid=lab-wpa2-only", "--set",
                "wireless_encryption=wpa2-psk", "--set", "wireless_algorithm=aes", "--secret-file",
                "wireless_pre_shared_key=" + KeyFile("wpa2onlypass"), "--json"},
               kSetupRunLimit, std::nullopt);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ExpectContainsAll(run.out,
                      {"\"applied\": true", "\"verified\": true",
                       "{\"name\": \"wireless_ssid\", \"old\": \"lab-wpa2\", \"new\": \"lab-wpa2-only\"}"});
    ExpectNoSecret(run, "wpa2onlypass");
    EXPECT_EQ(Param(kSetup, "wireless_ssid"), "lab-wpa2-only");
    EXPECT_EQ(Param(kSetup, "wireless_encrypt"), "3");
    EXPECT_EQ(Param(kSetup, "wireless_algorithm"), "AES");
    EXPECT_EQ(Param(kSetup, "wireless_presharedkey"), "wpa2onlypass");
}

} // namespace

// setrova-cli setup --smart with a wireless network named (setrova-devsim devices in dev1 with the lab's access
// points around them, the keeper's own waits): the network is chosen from the device's own survey, the device
// tries to join it, and its wireless settings go into the one batch that is applied, so that the device holds
// them after its reboot; a WEP join's authentication and key index go with them. A wrong key is told, and the
// settings are applied all the same, as the wizard's smart mode applies them. A dry run chooses without the
// test; a network the survey does not list, a missing or refused key and WPA2 on a device without it end
// the setup before anything is sent. The key is never printed.
#include <gtest/gtest.h>

#include <strings.h>

#include <chrono>
#include <fstream>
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

constexpr auto kRunLimit = 400s; // beyond the keeper's own reboot wait
constexpr char kTestStart[] = "/cgi-bin/admin/wlconn_test_start.cgi";
constexpr char kSetParam[] = "/cgi-bin/admin/setparam.cgi";

std::string Extra(const char* params) {
    return std::string("params=") + lab::FixturePath(params) + " aps=" + lab::FixturePath("wireless-lab.aps");
}
const std::string kWepExtra = Extra("gen6-marlow-wep.params"); // on old-wep with WEP, no WPA2
const std::string kWpaExtra = Extra("gen6-marlow-wpa.params"); // on lab-wpa with WPA-PSK, WPA2 capable
const SimDevice kWep = {"00AA5F001901", "10.61.19.1", kWepExtra.c_str()};
const SimDevice kWrongKey = {"00AA5F001902", "10.61.19.2", kWpaExtra.c_str()};
const SimDevice kRefusing = {"00AA5F001903", "10.61.19.3", kWpaExtra.c_str()};
const SimDevice kRefusingWep = {"00AA5F001904", "10.61.19.4", kWepExtra.c_str()};

class SmartWifiCli : public SimDeviceCliLab {
  protected:
    static void SetUpTestSuite() { StartDevices({kWep, kWrongKey, kRefusing, kRefusingWep}); }

    static ProgramRun Cli(std::vector<std::string> args, const std::optional<std::string>& input = std::nullopt) {
        return RunCli(std::move(args), kRunLimit, input);
    }

    static size_t Requests(const SimDevice& device, const char* path) {
        size_t count = 0;
        for (const auto& request : simulator_->Requests(device.mac))
            count += request.path == path ? 1 : 0;
        return count;
    }

    std::string KeyFile(const std::string& key) {
        const std::string path = dir_.path() + "/key-" + key;
        std::ofstream(path) << key << "\n";
        return path;
    }

    ScopedTempDir dir_{"smart-wifi-cli"};
};

void ExpectNoSecret(const ProgramRun& run, const std::string& secret) {
    EXPECT_EQ(run.out.find(secret), std::string::npos) << secret;
    EXPECT_EQ(run.err.find(secret), std::string::npos) << secret;
}

TEST_F(SmartWifiCli, AJoinedWepNetworkIsOnTheDeviceAfterItsRebootWithWhatTheTestFound) {
    const ProgramRun run =
        Cli({"setup", "--smart", "--mac", kWep.mac, "--wifi-ssid", "lab-wep", "--wifi-key", "-"}, std::string("abcde\n"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ExpectContainsAll(run.out, {"wireless: lab-wep: the device joined the network",
                                "wireless_ssid: old-wep -> lab-wep\n", "wireless_authentication: open -> shared\n",
                                "wireless_key1: (hidden) -> (hidden)\n", "wireless_default_key: 1 -> 3\n",
                                "Applying settings to the device succeeded!\n"});
    EXPECT_LT(run.out.find("wireless: lab-wep"), run.out.find("Applying settings"));
    ExpectNoSecret(run, "abcde");
    EXPECT_EQ(Requests(kWep, kTestStart), 1u);

    EXPECT_EQ(Param(kWep, "wireless_ssid"), "lab-wep");
    EXPECT_EQ(Param(kWep, "wireless_encrypt"), "1");
    EXPECT_EQ(strcasecmp(Param(kWep, "wireless_authmode").c_str(), "shared"), 0);
    EXPECT_EQ(Param(kWep, "wireless_keyselect"), "3");
    EXPECT_EQ(Param(kWep, "wireless_keyformat"), "ascii");
    EXPECT_EQ(Param(kWep, "wireless_keylength"), "64");
    for (const char* key : {"wireless_key1", "wireless_key3"})
        EXPECT_EQ(Param(kWep, key), "abcde") << key;
}

// The device cannot join with the key; the wizard's smart mode has handed the settings to the keeper before
// its test, so they reach the device all the same, and the device keeps its cable.
TEST_F(SmartWifiCli, AWrongKeyIsToldAndTheSettingsAreAppliedAsTheWizardAppliesThem) {
    const ProgramRun run =
        Cli({"setup", "--smart", "--mac", kWrongKey.mac, "--wifi-ssid", "lab-wpa2", "--wifi-key-file",
             KeyFile("notthekey1")});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ExpectContainsAll(run.out, {"wireless: lab-wpa2: the device could not join the network; its settings are "
                                "applied all the same, and the device keeps its Ethernet cable\n",
                                "wireless_ssid: lab-wpa -> lab-wpa2\n", "wireless_encryption: wpa-psk -> wpa2-psk\n",
                                "wireless_pre_shared_key: (hidden) -> (hidden)\n"});
    ExpectNoSecret(run, "notthekey1");
    EXPECT_EQ(Param(kWrongKey, "wireless_ssid"), "lab-wpa2");
    EXPECT_EQ(Param(kWrongKey, "wireless_encrypt"), "3");
    EXPECT_EQ(Param(kWrongKey, "wireless_algorithm"), "AES");
    EXPECT_EQ(Param(kWrongKey, "wireless_presharedkey"), "notthekey1");
}

TEST_F(SmartWifiCli, ADryRunChoosesWithoutTheTestAndSendsNothing) {
    const ProgramRun run = Cli({"setup", "--smart", "--mac", kRefusing.mac, "--dry-run", "--wifi-ssid",
                                "lab-wpa2-only", "--wifi-key-file", KeyFile("wpa2onlypass")});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ExpectContainsAll(run.out, {"wireless: lab-wpa2-only: chosen; the connection test is not run in a dry run\n",
                                "wireless_ssid: lab-wpa -> lab-wpa2-only\n",
                                "wireless_pre_shared_key: (hidden) -> (hidden)\n"});
    ExpectNoSecret(run, "wpa2onlypass");
    EXPECT_EQ(Requests(kRefusing, kTestStart), 0u);
    EXPECT_EQ(Requests(kRefusing, kSetParam), 0u);

    // Without a network named the step is left out, and said so.
    const ProgramRun none = Cli({"setup", "--smart", "--mac", kRefusing.mac, "--dry-run"});
    ASSERT_EQ(none.status, 0) << none.out << none.err;
    EXPECT_NE(none.out.find("wireless: not set up (--wifi-ssid not given)\n"), std::string::npos) << none.out;
}

TEST_F(SmartWifiCli, ANetworkThatCannotBeChosenEndsTheSetupBeforeAnythingIsSent) {
    const struct {
        const SimDevice& device;
        std::vector<std::string> args;
        int status;
        const char* message;
    } kCases[] = {
        {kRefusing, {"--wifi-ssid", "nowhere"}, 1, "setrova-cli setup: the device's survey lists no network nowhere"},
        {kRefusing,
         {"--wifi-ssid", "lab-wpa2"},
         1,
         "no network chosen: the network needs its key: --wifi-key-file FILE or --wifi-key -"},
        {kRefusing, {"--wifi-ssid", "lab-wpa2", "--wifi-key-file", KeyFile("short")}, 1, "the pre-shared key is refused"},
        {kRefusingWep,
         {"--wifi-ssid", "lab-wpa2-only", "--wifi-key-file", KeyFile("wpa2onlypass")},
         1,
         "Incorrect AP: Invalid AP, camera does not support WPA2 encryption"},
        {kRefusing, {"--wifi-ssid", "lab-wpa2", "--wifi-key", "wpa2passphrase"}, 2, "--wifi-key takes only -"},
    };
    for (const auto& c : kCases) {
        std::vector<std::string> args = {"setup", "--smart", "--mac", c.device.mac};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = Cli(args);
        EXPECT_EQ(run.status, c.status) << c.message << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    const ProgramRun withoutSmart =
        Cli({"setup", "--mac", kRefusing.mac, "--set", "host_name=x", "--wifi-ssid", "lab-wpa2"});
    EXPECT_EQ(withoutSmart.status, 2);
    EXPECT_NE(withoutSmart.err.find("--wifi-ssid answers a question of the smart setup: use it with --smart"),
              std::string::npos)
        << withoutSmart.err;
    for (const SimDevice& device : {kRefusing, kRefusingWep}) {
        EXPECT_EQ(Requests(device, kTestStart), 0u) << device.mac;
        EXPECT_EQ(Requests(device, kSetParam), 0u) << device.mac;
    }
}

} // namespace

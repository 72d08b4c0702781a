// setrova-cli setup against devices that really reboot (setrova-devsim device in dev1), with the keeper's own
// waits: a dry run lists the changes with secrets hidden and sends nothing; an applied setup reaches the
// device as one batch, the device reboots into a new address, is found there and shows the settings; a value
// the wizard refuses is refused with the wizard's words before anything is sent. A device that never comes
// back is left to the keeper's own apply lab test, whose waits can be made short: here it would take the
// whole production search of four minutes. --smart decides as the wizard's smart mode on the lab's PC, which
// has a private fixed address behind a router without UPnP: a free address of its subnet with its mask,
// gateway and DNS server.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "lab/labkit/device_lab.h"
#include "tests/keeper/sim_device_cli_lab.h"
#include "tests/support/lab_current.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/sim_device_line.h"
#include "tests/support/text_parts.h"

namespace {

using namespace std::chrono_literals;

const SimDevice kDryRun = {"00AA58000001", "10.61.8.1", ""};
const SimDevice kApplied = {"00AA58000002", "10.61.8.2", ""};
const SimDevice kRefusing = {"00AA58000003", "10.61.8.3", ""};
const SimDevice kSmartDryRun = {"00AA58000004", "10.61.12.4", ""};
const SimDevice kSmartApplied = {"00AA58000005", "10.61.12.5", ""};
// DDNS of the general family: the second generation (Yes/No booleans, "ddns_enable" spelt "1") and the third
// (an OEM firmware naming its provider by number, "ddns_enable" spelt "YES").
const std::string kGen3Extra = "params=" + lab::FixturePath("gen3-oem-wpa2.params");
const SimDevice kDdnsGen2 = {"00AA58000006", "10.61.8.6", ""};
const SimDevice kDdnsGen3 = {"00AA58000007", "10.61.8.7", kGen3Extra.c_str()};
// A device without "network_type" (always on the LAN, PPPoE not offered).
const SimDevice kSmartNoNetworkType = {"00AA58000008", "10.61.12.8", kGen3Extra.c_str()};
const SimDevice kDevices[] = {kDryRun,       kApplied,  kRefusing, kSmartDryRun,
                              kSmartApplied, kDdnsGen2, kDdnsGen3, kSmartNoNetworkType};
constexpr char kMovedTo[] = "10.61.8.21";

constexpr char kRootPassword[] = "New-root.pw1";
constexpr char kLoadedPppoePassword[] = "isp-secret"; // of gen2-general.params
constexpr char kSetParam[] = "/cgi-bin/admin/setparam.cgi";

constexpr auto kRunLimit = 400s; // beyond the keeper's own reboot wait
constexpr auto kEventBudget = 15s;

class SetupCli : public SimDeviceCliLab {
  protected:
    static void SetUpTestSuite() { StartDevices({std::begin(kDevices), std::end(kDevices)}); }

    static ProgramRun Cli(std::vector<std::string> args, const std::optional<std::string>& input = std::nullopt) {
        return RunCli(std::move(args), kRunLimit, input);
    }

    static std::vector<std::string> SetParams(const SimDevice& device) {
        std::vector<std::string> sets;
        for (const auto& request : simulator_->Requests(device.mac)) {
            if (request.path == kSetParam)
                sets.push_back(request.data);
        }
        return sets;
    }

    std::string File(const std::string& name, const std::string& text) {
        const std::string path = dir_.path() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    ScopedTempDir dir_{"setup-cli"};
};


void ExpectNoSecret(const ProgramRun& run, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        EXPECT_EQ(run.out.find(secret), std::string::npos) << secret;
        EXPECT_EQ(run.err.find(secret), std::string::npos) << secret;
    }
}

// The settings file and a secret file together; a setting already as it is shows no change.
TEST_F(SetupCli, DryRunListsTheChangesWithSecretsHiddenAndSendsNothing) {
    const std::string settings = File("dry.settings", "# the porch camera\n\nhost_name=Porch cam\n"
                                                      "subnet_mask=255.255.0.0\nrtsp_port=8554\n");
    const std::string pppoe = File("pppoe", "new-isp-secret\n");
    const std::vector<std::string> args = {"setup", "--host", kDryRun.address, "--file", settings, "--dry-run",
                                           "--secret-file", "pppoe_password=" + pppoe, "--set", "dhcp=false"};

    const ProgramRun text = Cli(args);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, "host_name: Gate 2 -> Porch cam\n"
                        "pppoe_password: (hidden) -> (hidden)\n"
                        "dhcp: true -> false\n"
                        "rtsp_port: 554 -> 8554\n");

    std::vector<std::string> jsonArgs = args;
    jsonArgs.push_back("--json");
    const ProgramRun json = Cli(jsonArgs);
    ASSERT_EQ(json.status, 0) << json.err;
    ExpectContainsAll(json.out, {"\"dry_run\": true", "{\"name\": \"host_name\", \"old\": \"Gate 2\", \"new\": \"Porch cam\"}",
                         "{\"name\": \"pppoe_password\", \"old\": \"(hidden)\", \"new\": \"(hidden)\"}",
                         "\"applied\": false", "\"result\": \"0x00000000\"",
                         std::string("\"ip\": \"") + kDryRun.address + "\""});
    ExpectNoSecret(text, {"new-isp-secret", kLoadedPppoePassword});
    ExpectNoSecret(json, {"new-isp-secret", kLoadedPppoePassword});
    EXPECT_TRUE(SetParams(kDryRun).empty());
    EXPECT_EQ(Param(kDryRun, "system_hostname"), "Gate 2");
}

// Named by --mac: the reboot wait finds the device again by its MAC, and the simulated devices share one
// link, whose MAC the neighbour table would give for --host.
TEST_F(SetupCli, AppliedSettingsArriveAsOneBatchAndTheDeviceIsFoundAtItsNewAddress) {
    const size_t mark = simulator_->EventCount();
    const ProgramRun run = Cli({"setup", "--mac", kApplied.mac, "--set", "host_name=Porch",
                                "--set", std::string("ip_address=") + kMovedTo, "--set", "rtsp_port=8554",
                                "--secret", "root_password=-", "--json"},
                               std::string(kRootPassword) + "\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ExpectContainsAll(run.out, {"\"applied\": true", "\"verified\": true", "\"result\": \"0x00000000\"",
                        std::string("\"ip\": \"") + kMovedTo + "\"",
                        "{\"name\": \"root_password\", \"old\": \"(hidden)\", \"new\": \"(hidden)\"}"});
    ExpectNoSecret(run, {kRootPassword});

    // The batch is the one request that sets the host name; the password and the clock follow the reboot.
    std::vector<std::string> batches;
    for (const std::string& set : SetParams(kApplied)) {
        if (set.find("system_hostname=") != std::string::npos)
            batches.push_back(set);
    }
    ASSERT_EQ(batches.size(), 1u) << testing::PrintToString(SetParams(kApplied));
    ExpectContainsAll(batches[0], {"system_hostname=Porch", std::string("network_ipaddress=") + kMovedTo,
                           "network_rtsp_port=8554"});
    EXPECT_EQ(batches[0].find(kRootPassword), std::string::npos);
    EXPECT_EQ(Param(kApplied, "system_hostname"), "Porch");
    EXPECT_EQ(Param(kApplied, "network_rtsp_port"), "8554");
    lab::DeviceSimulator::Event up;
    EXPECT_TRUE(simulator_->WaitForEvent(kApplied.mac, "reboot", mark, kEventBudget));
    ASSERT_TRUE(simulator_->WaitForEvent(kApplied.mac, "up", mark, kEventBudget, &up));
    EXPECT_EQ(up.address, kMovedTo);
}

// Each value is checked with the rule of the wizard's page for this device (it has an alternate HTTP port
// and RTSP ports), after the login and load but before anything is saved.
TEST_F(SetupCli, ARefusedValueGivesTheWizardsWordsAndSendsNothing) {
    struct Case {
        std::vector<std::string> sets;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"http_port=1024"}, 1,
         "setrova-cli setup: http_port: Invalid UPnP HTTP Port: The UPnP HTTP port number must within 1025 ~ 65535\n"},
        {{"http_port=80"}, 1,
         "setrova-cli setup: http_port: Invalid UPnP HTTP Port: The UPnP HTTP port is conflicted with HTTP port 80, "
         "please correct the HTTP port number.\n"},
        {{"host_name=Porch", "ip_address=256.1.1.1"}, 1,
         "setrova-cli setup: ip_address: Invalid IP Address Format: Invalid IP address format! It should be "
         "between 0.0.0.0 ~ 255.255.255.255.\n"},
        {{"rtp_video_port=5001"}, 1,
         "setrova-cli setup: rtp_video_port: Invalid RTP Video Port: The RTP Video port number must be even and "
         "within 1025 ~ 65535\n"},
        // The RTCP video port follows the RTP video port.
        {{"rtp_video_port=8000", "http_port=8001"}, 1,
         "setrova-cli setup: http_port: Port Conflicts: The HTTP and RTCP Video port are conflicted\n"},
        {{"host_name=a=b"}, 1,
         "setrova-cli setup: host_name: Hostname Error: The content of hostname is incorrect, contains invalid "
         "characters:\"'<>&\n"},
        {{"date_time_mode=manual", "date=2024/02/29", "time=24:00:00"}, 1,
         "setrova-cli setup: time: Error: Incorrect Time Format\n"},
        {{"pppoe_user="}, 1,
         "setrova-cli setup: pppoe_user: Invalid Username Format: Invalid username format! It should be an e-mail "
         "address or an account name which contains only a~z, A~Z, 0~9, _, -, . characters with maximum length "
         "32-characters.\n"},
        {{"root_password=typed-secret"}, 2,
         "setrova-cli setup: root_password is a secret: give it with --secret-file root_password=FILE or --secret "
         "root_password=-\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.sets));
        std::vector<std::string> args = {"setup", "--host", kRefusing.address};
        for (const std::string& set : c.sets)
            args.insert(args.end(), {"--set", set});
        const ProgramRun run = Cli(args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        ExpectNoSecret(run, {"typed-secret"});
    }
    EXPECT_TRUE(SetParams(kRefusing).empty());
    EXPECT_EQ(Param(kRefusing, "system_hostname"), "Gate 2");
}

// The DDNS settings go to the names the device's family reads them from, so the device shows them after its
// reboot and the setup's own check passes; "ddns_enable" keeps its own spelling.
TEST_F(SetupCli, DdnsSettingsAreShownByTheDeviceAfterItsReboot) {
    const struct {
        const SimDevice& device;
        const char* enabled; // "ddns_enable" after the setup, and after a setup that switches DDNS off
        const char* disabled;
    } kCases[] = {{kDdnsGen2, "1", "0"}, {kDdnsGen3, "YES", "NO"}};
    const std::string key = File("ddns-key", "porch-key-1\n");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.device.mac);
        const ProgramRun run = Cli({"setup", "--mac", c.device.mac, "--set", "ddns_enabled=true", "--set",
                                    "ddns_provider=maker", "--set", "ddns_host=porch", "--set",
                                    "ddns_email=porch@corp.example", "--secret-file", "ddns_key=" + key, "--json"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        ExpectContainsAll(run.out, {"\"applied\": true", "\"verified\": true"});
        ExpectNoSecret(run, {"porch-key-1"});
        EXPECT_EQ(Param(c.device, "ddns_enable"), c.enabled);
        EXPECT_EQ(Param(c.device, "ddns_provider"), "5");
        EXPECT_EQ(Param(c.device, "ddns_1_customenable"), "0");
        EXPECT_EQ(Param(c.device, "ddns_1_usernameemail"), "porch@corp.example");
        EXPECT_EQ(Param(c.device, "ddns_1_passwordkey"), "porch-key-1");
        EXPECT_NE(Param(c.device, "ddns_1_hostname").rfind("porch", 0), std::string::npos);

        const ProgramRun off = Cli({"setup", "--mac", c.device.mac, "--set", "ddns_enabled=false", "--json"});
        ASSERT_EQ(off.status, 0) << off.out << off.err;
        EXPECT_EQ(Param(c.device, "ddns_enable"), c.disabled);
    }
}

// The address line of --smart: the suggested address, and the PC's mask, gateway and DNS server after it.
std::string SuggestedAddress(const std::string& out) {
    std::smatch match;
    const std::regex line("address: (\\S+) \\(suggested free address\\), mask 255\\.255\\.0\\.0, "
                          "gateway 10\\.61\\.0\\.1, DNS 10\\.61\\.0\\.1\n");
    return std::regex_search(out, match, line) ? match[1].str() : std::string();
}

// A --set value goes on top of the decision for the same setting; nothing reaches the device, and the
// address suggested is none that anything in the lab holds.
TEST_F(SetupCli, SmartDryRunPrintsTheDecisionsAndTheSuggestedFreeAddressAndSendsNothing) {
    const ProgramRun run = Cli({"setup", "--smart", "--host", kSmartDryRun.address, "--dry-run", "--set",
                                "dns1=10.61.0.53"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string suggested = SuggestedAddress(run.out);
    ASSERT_FALSE(suggested.empty()) << run.out;
    EXPECT_EQ(suggested.rfind("10.61.", 0), 0u) << suggested;
    for (const std::string& taken : {lab::Current().pcLan1Ip, lab::Current().routerIp, lab::Current().dev1Ip,
                                     std::string(kDryRun.address), std::string(kApplied.address),
                                     std::string(kRefusing.address), std::string(kSmartDryRun.address),
                                     std::string(kSmartApplied.address), std::string(kMovedTo)})
        EXPECT_NE(suggested, taken);
    ExpectContainsAll(run.out, {"network case: 5 (", "UPnP port forwarding: off (the router does not support it)\n",
                                "dhcp: true -> false\n", "ip_address: 10.61.12.4 -> " + suggested + "\n",
                                "dns1: 10.61.0.1 -> 10.61.0.53\n"});
    EXPECT_LT(run.out.find("network case:"), run.out.find("dhcp: true -> false"));
    EXPECT_TRUE(SetParams(kSmartDryRun).empty());
    EXPECT_EQ(Param(kSmartDryRun, "network_ipaddress"), kSmartDryRun.address);
}

TEST_F(SetupCli, SmartSetupBringsTheDeviceBackAtTheSuggestedAddressWithThePcsNetwork) {
    const size_t mark = simulator_->EventCount();
    const ProgramRun run = Cli({"setup", "--smart", "--mac", kSmartApplied.mac});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string suggested = SuggestedAddress(run.out);
    ASSERT_FALSE(suggested.empty()) << run.out;
    ExpectContainsAll(run.out, {"Applying settings to the device succeeded!\n", "address: " + suggested + " port "});

    lab::DeviceSimulator::Event up;
    ASSERT_TRUE(simulator_->WaitForEvent(kSmartApplied.mac, "up", mark, kEventBudget, &up));
    EXPECT_EQ(up.address, suggested);
    EXPECT_EQ(Param(kSmartApplied, "network_ipaddress"), suggested);
    EXPECT_EQ(Param(kSmartApplied, "network_subnet"), "255.255.0.0");
    EXPECT_EQ(Param(kSmartApplied, "network_router"), lab::Current().routerIp);
    EXPECT_EQ(Param(kSmartApplied, "network_dns1"), lab::Current().routerIp);
}

// The LAN the smart decisions choose has nothing to write on a device that knows no network type, so its
// new address is all that changes.
TEST_F(SetupCli, SmartSetupMovesADeviceThatKnowsNoNetworkType) {
    const size_t mark = simulator_->EventCount();
    const ProgramRun run = Cli({"setup", "--smart", "--mac", kSmartNoNetworkType.mac});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string suggested = SuggestedAddress(run.out);
    ASSERT_FALSE(suggested.empty()) << run.out;

    lab::DeviceSimulator::Event up;
    ASSERT_TRUE(simulator_->WaitForEvent(kSmartNoNetworkType.mac, "up", mark, kEventBudget, &up));
    EXPECT_EQ(up.address, suggested);
    EXPECT_EQ(Param(kSmartNoNetworkType, "network_ipaddress"), suggested);
    for (const std::string& sent : SetParams(kSmartNoNetworkType))
        EXPECT_EQ(sent.find("network_type"), std::string::npos) << sent;
}

} // namespace

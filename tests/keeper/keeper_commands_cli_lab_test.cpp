// setrova-cli restore, status and pppoe-test against devices that really reboot (setrova-devsim device in
// dev1), with the keeper's own waits: a restore confirmed with --yes brings the factory settings back and
// finds the device again; one without --yes, with stdin no terminal, touches nothing; the status queries
// follow the devices' scripted answers; a PPPoE test says how it went, never shows a password and leaves the
// device's own account in place.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lab/labkit/device_lab.h"
#include "tests/keeper/sim_device_cli_lab.h"
#include "tests/support/raw_http.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/sim_device_line.h"
#include "tests/support/text_parts.h"

namespace {

using namespace std::chrono_literals;

constexpr SimDevice kRestoring = {"00AA55000001", "10.61.5.1", ""};
constexpr SimDevice kUnconfirmed = {"00AA55000002", "10.61.5.2", ""};
constexpr SimDevice kStatus = {"00AA55000003", "10.61.5.3", "ddns-status=03,03,00 conn-type=01"};
constexpr SimDevice kDdnsDisabled = {"00AA55000004", "10.61.5.4", "ddns-status=02"};
constexpr SimDevice kPppoePasses = {"00AA55000005", "10.61.5.5", "pppoe-test=05,00"};
constexpr SimDevice kPppoeRefused = {"00AA55000006", "10.61.5.6", "pppoe-test=05,02"};
const SimDevice kDevices[] = {kRestoring, kUnconfirmed, kStatus, kDdnsDisabled, kPppoePasses, kPppoeRefused};

// The loaded PPPoE account of gen2-general.params, and the one the tests try.
constexpr char kLoadedPppoePassword[] = "isp-secret";
constexpr char kTriedPppoePassword[] = "pppoe-try-secret";

constexpr auto kRunLimit = 180s;

class KeeperCommandsCli : public SimDeviceCliLab {
  protected:
    static void SetUpTestSuite() { StartDevices({std::begin(kDevices), std::end(kDevices)}); }

    static ProgramRun Cli(std::vector<std::string> args, const std::optional<std::string>& input = std::nullopt) {
        return RunCli(std::move(args), kRunLimit, input);
    }

    static size_t RequestsTo(const SimDevice& device, const std::string& path) {
        size_t count = 0;
        for (const auto& request : simulator_->Requests(device.mac))
            count += request.path == path;
        return count;
    }

    ScopedTempDir dir_{"keeper-commands-cli"};
};

// The device is found by a search for its MAC, restored, and found again after its reboot.
TEST_F(KeeperCommandsCli, RestoreWithYesBringsTheFactorySettingsBack) {
    const rawhttp::Exchange change = rawhttp::Send(
        kRestoring.address, 80, rawhttp::Get("/cgi-bin/admin/setparam.cgi?system_hostname=Changed"));
    ASSERT_EQ(rawhttp::Status(change.reply), 200);
    ASSERT_EQ(Param(kRestoring, "system_hostname"), "Changed");
    const size_t mark = simulator_->EventCount();

    const ProgramRun run = Cli({"restore", "--mac", kRestoring.mac, "--yes", "--json"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ExpectContainsAll(run.out, {"\"restored\": true", "\"result\": \"0x00000000\"",
                        std::string("\"ip\": \"") + kRestoring.address + "\"", "\"http_port\": 80"});
    EXPECT_TRUE(simulator_->WaitForEvent(kRestoring.mac, "restore", mark, 1s));
    EXPECT_TRUE(simulator_->WaitForEvent(kRestoring.mac, "down", mark, 1s)) << "the device never went away";
    EXPECT_EQ(Param(kRestoring, "system_hostname"), "Gate 2");
    // stderr is no terminal here: no progress line.
    EXPECT_EQ(run.err.find("waiting for the device"), std::string::npos) << run.err;
}

TEST_F(KeeperCommandsCli, RestoreWithoutYesAndNoTerminalTouchesNothing) {
    const size_t mark = simulator_->EventCount();
    const ProgramRun run = Cli({"restore", "--host", kUnconfirmed.address});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    ExpectContainsAll(run.err, {"will be restored to default settings", "--yes"});
    EXPECT_TRUE(simulator_->Requests(kUnconfirmed.mac).empty());
    EXPECT_FALSE(simulator_->WaitForEvent(kUnconfirmed.mac, "restore", mark, 0ms));
}

// The device answered in every case, so the exit status is 0 whatever the status says.
TEST_F(KeeperCommandsCli, StatusSaysWhatTheDeviceAnswered) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"status", "ddns", "--mac", kStatus.mac, "--json"},
         {"\"query\": \"ddns\"", "\"updated\": true", "\"status\": \"updated\"",
          "\"result\": \"0x00000000\""}},
        {{"status", "ddns", "--host", kDdnsDisabled.address},
         {"ddns: not updated\n", "result: DDNS update status 02 (0x80006011)\n"}},
        {{"status", "pppoe", "--host", kStatus.address}, {"pppoe: not supported by the device\n"}},
        {{"status", "pppoe", "--host", kStatus.address, "--json"},
         {"\"state\": 4", "\"status\": \"not supported by the device\""}},
        {{"status", "conntype", "--host", kStatus.address, "--json"},
         {"\"direct\": false", "\"status\": \"behind a router\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ProgramRun run = Cli(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        ExpectContainsAll(run.out, c.expected);
    }
    EXPECT_EQ(RequestsTo(kStatus, "/cgi-bin/admin/ddnsupdate_stat.cgi"), 3u)
        << "asked again while the device said 03, and no more once it said 00";
}

TEST_F(KeeperCommandsCli, PppoeTestReportsTheOutcomeAndKeepsThePasswordsOutOfSight) {
    struct Case {
        SimDevice device;
        bool passwordOnStdin;
        int status;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {kPppoePasses, false, 0, {"\"success\": true", "Username and password are correct."}},
        {kPppoeRefused,
         true,
         1,
         {"\"success\": false", "Username/password is incorrect.", "\"result\": \"0x8000600D\""}},
    };
    const std::string passwordFile = dir_.path() + "/pppoe-password";
    std::ofstream(passwordFile) << kTriedPppoePassword << "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device.mac);
        std::vector<std::string> args = {"pppoe-test",   "--host",   c.device.address,
                                         "--pppoe-user", "try-user", "--json"};
        if (c.passwordOnStdin)
            args.insert(args.end(), {"--pppoe-password", "-"});
        else
            args.insert(args.end(), {"--pppoe-password-file", passwordFile});
        const ProgramRun run =
            Cli(args, c.passwordOnStdin ? std::optional<std::string>(std::string(kTriedPppoePassword) + "\n")
                                        : std::nullopt);
        EXPECT_EQ(run.status, c.status) << run.err;
        ExpectContainsAll(run.out, c.expected);
        for (const char* secret : {kTriedPppoePassword, kLoadedPppoePassword}) {
            EXPECT_EQ(run.out.find(secret), std::string::npos) << secret;
            EXPECT_EQ(run.err.find(secret), std::string::npos) << secret;
        }
        // The account tried was the one given; the device's own is back afterwards.
        std::vector<std::string> sets;
        for (const auto& request : simulator_->Requests(c.device.mac)) {
            if (request.path == "/cgi-bin/admin/setparam.cgi")
                sets.push_back(request.data);
        }
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_NE(sets[0].find(std::string("network_pppoe_pass=") + kTriedPppoePassword), std::string::npos);
        EXPECT_EQ(Param(c.device, "network_pppoe_user"), "isp-user");
        EXPECT_EQ(Param(c.device, "network_pppoe_pass"), kLoadedPppoePassword);
        EXPECT_EQ(Param(c.device, "network_type"), "lan");
    }
}

// A PPPoE password written on the command line is a usage error, and the message does not repeat it.
TEST_F(KeeperCommandsCli, PppoeTestRefusesAPasswordOnTheCommandLine) {
    const ProgramRun run = Cli({"pppoe-test", "--host", kPppoePasses.address, "--pppoe-user", "try-user",
                                "--pppoe-password", "typed-secret"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--pppoe-password-file"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("typed-secret"), std::string::npos) << run.err;
}

} // namespace

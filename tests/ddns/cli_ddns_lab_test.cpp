// setrova-cli public-ip and ddns in the lab: the rotation over check-IP services that fail in different ways,
// the services named by option or environment, the maker service's operations with the key from a file or
// standard input, and what is refused before any traffic.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "brand/brand.h"
#include "lab/labkit/ddns_lab.h"
#include "tests/support/lab_current.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

// Services run in the router namespace; the key file lives in the test's temp folder.
class CliDdnsLabTest : public testing::Test {
  protected:
    void SetUp() override { lab_ = lab::Current(); }

    // Records a start failure with its error and returns null, so callers assert on the result.
    std::unique_ptr<lab::CheckIpService> StartCheckIp(const lab::CheckIpService::Options& options) {
        std::string error;
        auto service = lab::CheckIpService::Start(lab_, lab_.nsRouter, options, &error);
        EXPECT_TRUE(service) << error;
        return service;
    }

    std::unique_ptr<lab::MakerDdnsService> StartMaker(const lab::MakerDdnsService::Options& options) {
        std::string error;
        auto service = lab::MakerDdnsService::Start(lab_, lab_.nsRouter, options, &error);
        EXPECT_TRUE(service) << error;
        return service;
    }

    // Written in binary mode so the content, NUL and line ends included, reaches the CLI as given;
    // each call overwrites the same file.
    std::string KeyFile(const std::string& content) {
        const std::string path = dir_.path() + "/key";
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    lab::LabEnvironment lab_;
    ScopedTempDir dir_{"ddns-cli"};
};

// Services 0, 1 and 2 are silent, answer the broadcast address, and answer properly; public-ip
// starts at 0 and tries each in turn, reporting every attempt.
TEST_F(CliDdnsLabTest, PublicIpMovesPastASilentAndAGarbageService) {
    auto silent = lab::CheckIpService::Options::ForService(lab_, 0);
    silent.silent = true;
    auto garbage = lab::CheckIpService::Options::ForService(lab_, 1);
    garbage.body = "Current Address: 255.255.255.255";
    auto good = lab::CheckIpService::Options::ForService(lab_, 2);
    good.body = "<html><body>Current IP Address: 203.0.113.7</body></html>";
    auto first = StartCheckIp(silent);
    auto second = StartCheckIp(garbage);
    auto third = StartCheckIp(good);
    ASSERT_TRUE(first && second && third);

    // --timeout 2 bounds the wait on the silent service so the run can move on to the next one.
    const ProgramRun run = RunProgram({SETROVA_CLI_PATH, "public-ip", "--timeout", "2", "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Each attempt lists its index, host name, the result as eight hex digits and its text; the
    // garbage answer yields 0xffffffff with "no address in the answer".
    EXPECT_EQ(run.out, "{\"address\": \"203.0.113.7\", \"attempts\": ["
                       "{\"service\": 0, \"host\": \"ip.orbitdns.example\", \"result\": \"0x80020010\", "
                       "\"text\": \"Network error.\"}, "
                       "{\"service\": 1, \"host\": \"checkip.parkhost.example\", \"result\": \"0xffffffff\", "
                       "\"text\": \"no address in the answer\"}, "
                       "{\"service\": 2, \"host\": \"checkip.dynzone.example\", \"result\": \"0x00000000\", "
                       "\"text\": \"Success.\"}]}\n");
    EXPECT_TRUE(third->WaitForRequests(1, 10000));
}

TEST_F(CliDdnsLabTest, PublicIpServicesCanBeNamedByOptionOrEnvironment) {
    auto elsewhere = lab::CheckIpService::Options::ForService(lab_, 0);
    elsewhere.address = "10.61.14.20";
    elsewhere.body = "203.0.113.44\n";
    auto service = StartCheckIp(elsewhere);
    ASSERT_TRUE(service);
    // A comma-separated list of four hosts, in the order of the service indexes.
    const std::string hosts = "10.61.14.20,10.61.14.21,10.61.14.22,10.61.14.23";

    ProgramRun run = RunProgram({SETROVA_CLI_PATH, "public-ip", "--timeout", "2", "--check-ip-hosts", hosts});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Public address: 203.0.113.44 (service 0, 10.61.14.20)\n");

    ScopedEnv env("SETROVA_CHECKIP_HOSTS", hosts);
    // No option here, so the host list comes from SETROVA_CHECKIP_HOSTS.
    run = RunProgram({SETROVA_CLI_PATH, "public-ip", "--timeout", "2"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Public address: 203.0.113.44 (service 0, 10.61.14.20)\n");
}

// An 11-digit MAC is a usage error, exit status 2, and the running service must have logged no
// request.
TEST_F(CliDdnsLabTest, PublicIpRefusesAnElevenDigitMacBeforeAnyTraffic) {
    auto good = lab::CheckIpService::Options::ForService(lab_, 0);
    good.body = "203.0.113.7\n";
    good.delayMs = 1; // the simulator logs each request at once
    auto service = StartCheckIp(good);
    ASSERT_TRUE(service);
    const ProgramRun run = RunProgram({SETROVA_CLI_PATH, "public-ip", "--mac", "0002D1A0B0C"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--mac takes 12 hexadecimal digits"), std::string::npos) << run.err;
    EXPECT_TRUE(service->Requests().empty());
}

// The MAC with colons is accepted and sent as 12 bare digits; the key file's trailing newline is
// dropped, so "k3y" is sent, and the fields go in the order salt, MAC, e-mail, key, host name,
// firmware.
TEST_F(CliDdnsLabTest, RegisterTakesTheKeyFromAFileAndPrintsTheRegisteredAddress) {
    auto service = StartMaker({});
    ASSERT_TRUE(service);
    const ProgramRun run =
        RunProgram({SETROVA_CLI_PATH, "ddns", "register", "--mac", "00:02:D1:A0:B0:C0", "--host-name",
                    "cam1.kavo300.example", "--email", "owner@example.org", "--password-file",
                    KeyFile("k3y\n"), "--firmware-version", "PN2100-SETR-0104a"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Registered address: 203.0.113.7\nresult: Success. (0x00000000)\n");
    // The key must not appear on standard error.
    EXPECT_EQ(run.err.find("k3y"), std::string::npos) << "the key is never printed";
    ASSERT_EQ(service->Requests().size(), 1u);
    EXPECT_EQ(service->Requests()[0].line, "salt=Lab5altAb0&MAC=0002D1A0B0C0&email=owner@example.org&key=k3y&"
                                           "hostname=cam1.kavo300.example&firmwareversion=PN2100-SETR-0104a");
}

// The maker service answers register with retc=4 and request-key with retc=1.
TEST_F(CliDdnsLabTest, OutcomesCarryTheirTextAndExitStatus) {
    lab::MakerDdnsService::Options options;
    options.registerRetc = 4;
    options.requestKeyRetc = 1;
    auto service = StartMaker(options);
    ASSERT_TRUE(service);
    // "--password -" takes the key from standard input, which receives "k3y" and a newline.
    ProgramRun run =
        RunProgram({SETROVA_CLI_PATH, "ddns", "register", "--mac", "0002D1A0B0C0", "--host-name",
                    "cam1.kavo300.example", "--email", "owner@example.org", "--password", "-", "--json"},
                   std::chrono::seconds(60), std::string("k3y\n"));
    // The exit status is 32 plus the result's low byte: 0x8002000a gives 42 here and 0x8002000c
    // gives 44 below.
    EXPECT_EQ(run.status, 32 + 0x0a);
    // A failed register reports "address": null in the JSON form.
    EXPECT_EQ(run.out,
              "{\"operation\": \"register\", \"address\": null, \"result\": \"0x8002000a\", \"text\": "
              "\"Hostname is already in use. Please choose another one and try again.\"}\n");

    // Request-key is run without a MAC or a key.
    run = RunProgram({SETROVA_CLI_PATH, "ddns", "request-key", "--host-name", "cam1.kavo300.example",
                      "--email", "owner@example.org"});
    EXPECT_EQ(run.status, 32 + 0x0c);
    EXPECT_EQ(run.out, "result: Hostname(domain)/username(email)/password(key) do not match. (0x8002000c)\n");

    // check-ip through the maker service succeeds and prints the address it reports.
    run = RunProgram({SETROVA_CLI_PATH, "ddns", "check-ip"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Public address: 203.0.113.7\nresult: Success. (0x00000000)\n");
}

TEST_F(CliDdnsLabTest, TheServerCanBeNamedByOptionOrEnvironment) {
    lab::MakerDdnsService::Options options;
    options.address = "10.61.14.30";
    options.checkIpAddress = "198.51.100.30";
    auto service = StartMaker(options);
    ASSERT_TRUE(service);
    ProgramRun run = RunProgram({SETROVA_CLI_PATH, "ddns", "check-ip", "--server", "10.61.14.30"});
    EXPECT_EQ(run.out, "Public address: 198.51.100.30\nresult: Success. (0x00000000)\n") << run.err;
    // The second run has no --server, so the server comes from SETROVA_DDNS_SERVER.
    ScopedEnv env("SETROVA_DDNS_SERVER", "10.61.14.30");
    run = RunProgram({SETROVA_CLI_PATH, "ddns", "check-ip"});
    EXPECT_EQ(run.out, "Public address: 198.51.100.30\nresult: Success. (0x00000000)\n") << run.err;
}

// Each case must exit with status 2 and its message, and the maker service must see no connection
// at all.
TEST_F(CliDdnsLabTest, ValuesThatWouldBeCutOrBreakTheLineAreRefusedBeforeAnyTraffic) {
    auto service = StartMaker({});
    ASSERT_TRUE(service);
    struct Case {
        const char* name;
        std::string host, email, key;
        const char* message;
    };
    // The host is 120 + 8 = 128 characters, one over 127, and the key 21, one over 20; a NUL in
    // the key file is reported against --password-file, and a CR LF in the e-mail or an "&" in the
    // host get the page's own error texts.
    const Case kCases[] = {
        {"host of 128", std::string(120, 'h') + ".example", "owner@example.org", "k3y\n",
         "--host-name takes at most 127 characters"},
        {"key of 21", "cam1.kavo300.example", "owner@example.org", std::string(21, 'k') + "\n",
         "the key takes at most 20 characters"},
        {"NUL in the key", "cam1.kavo300.example", "owner@example.org", std::string("k3y\0evil\n", 9),
         "--password-file"},
        {"line break in the e-mail", "cam1.kavo300.example", "owner@example.org\r\nkey=x", "k3y\n",
         "Username Error"},
        {"host the page refuses", "cam1&key=x.kavo300.example", "owner@example.org", "k3y\n",
         "Hostname Error"},
    };
    for (const Case& c : kCases) {
        const ProgramRun run =
            RunProgram({SETROVA_CLI_PATH, "ddns", "register", "--mac", "0002D1A0B0C0", "--host-name", c.host,
                        "--email", c.email, "--password-file", KeyFile(c.key)});
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    }
    // Counted over all five runs, so a single connection by any of them fails the test.
    EXPECT_EQ(service->Connections(), 0u);
}

} // namespace

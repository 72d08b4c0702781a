// setrova-cli netenv in the lab: what it prints about the pc namespace, with the web hosts up and down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "lab/labkit/lab_env.h"
#include "tests/support/lab_current.h"
#include "tests/support/run_program.h"

namespace {

// Runs `setrova-cli netenv` with these arguments in this (the lab's pc) namespace.
ProgramRun Netenv(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {SETROVA_CLI_PATH, "netenv"});
    return RunProgram(arguments);
}

TEST(CliNetenvLab, ReportsAdaptersDnsAndInternet) {
    const lab::LabEnvironment& lab = lab::Current();
    const std::string router = lab.routerIp;
    const std::string webControl = lab.binDir + "/setrova-lab web ";

    struct Case {
        std::vector<std::string> arguments;
        bool webUp;
        int exitStatus;
        std::vector<std::string> expected; // pieces the output must hold
    };
    const Case cases[] = {
        {{},
         true,
         0,
         {" lan0  type Ethernet", "DHCP no  gateway " + router,
          "      " + lab.pcLan1Ip + " mask 255.255.0.0  private", "lan1  type Ethernet",
          "gateway -\n      " + lab.pcLan2Ip, "DNS servers: " + router + "\n",
          "Internet: reached through DNS server " + router + "\n"}},
        {{"--json"},
         true,
         0,
         {"{\"adapters\":[", "\"name\":\"lan0\",\"type\":\"Ethernet\"", "\"gateway\":\"" + router + "\"",
          "{\"address\":\"" + lab.pcLan1Ip +
              "\",\"mask\":\"255.255.0.0\",\"linkLocal\":false,\"public\":false}",
          "\"dnsServers\":[\"" + router + "\"]",
          "\"internet\":{\"connected\":true,\"dnsServer\":\"" + router + "\"}}\n"}},
        {{}, false, 0, {"Internet: not reached\n"}},
        {{"--json"}, false, 0, {"\"internet\":{\"connected\":false,\"dnsServer\":null}}\n"}},
        {{"--bogus"}, true, 2, {"unknown option \"--bogus\"", "usage: setrova-cli netenv [--json]"}},
    };
    for (const Case& c : cases) {
        if (!c.webUp) {
            ASSERT_EQ(std::system((webControl + "down").c_str()), 0);
        }
        const ProgramRun run = Netenv(c.arguments);
        if (!c.webUp) {
            ASSERT_EQ(std::system((webControl + "up").c_str()), 0);
        }
        // The report goes to standard output and complaints to standard error; a piece may be in either.
        const std::string output = run.out + run.err;
        const std::string arguments = testing::PrintToString(c.arguments);
        EXPECT_EQ(run.status, c.exitStatus) << arguments << "\n" << output;
        for (const std::string& piece : c.expected)
            EXPECT_NE(output.find(piece), std::string::npos) << "missing: " << piece << "\nin:\n" << output;
    }
}

// Scripts read the JSON from standard output: the libraries' trace lines (the IGD search traces its failed
// attempts in this lab, which has no gateway running) must go to standard error, not into the JSON.
TEST(CliNetenvLab, JsonOutputCarriesNoTraceLines) {
    const ProgramRun run = Netenv({"--json"});
    EXPECT_EQ(run.status, 0);
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.front(), '{') << run.out;
    EXPECT_EQ(run.out.find("\r\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[UPNPControlPoint"), std::string::npos) << run.out;
}

} // namespace

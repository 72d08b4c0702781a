// setrova-cli netenv in the lab: what it prints about the pc namespace, with the web hosts up and down.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lab/labkit/lab_env.h"

namespace {

struct CliRun {
    int exitStatus = -1;
    std::string output; // standard output and error
};

// `errorRedirection` decides where standard error goes ("2>&1": mixed into the output).
CliRun RunCli(const std::string& arguments, const std::string& errorRedirection = "2>&1") {
    CliRun run;
    const std::string command = std::string(SETROVA_CLI_PATH) + " netenv " + arguments + " " + errorRedirection;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, got);
    const int status = pclose(pipe);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CliNetenvLab, ReportsAdaptersDnsAndInternet) {
    lab::LabEnvironment lab;
    std::string error;
    ASSERT_TRUE(lab::LabEnvironment::FromEnvironment(&lab, &error))
        << "this test runs inside `setrova-lab run` as root: " << error;
    const std::string router = lab.routerIp;
    const std::string webControl = lab.binDir + "/setrova-lab web ";

    struct Case {
        const char* arguments;
        bool webUp;
        int exitStatus;
        std::vector<std::string> expected; // pieces the output must hold
    };
    const Case cases[] = {
        {"",
         true,
         0,
         {" lan0  type Ethernet", "DHCP no  gateway " + router,
          "      " + lab.pcLan1Ip + " mask 255.255.0.0  private", "lan1  type Ethernet",
          "gateway -\n      " + lab.pcLan2Ip, "DNS servers: " + router + "\n",
          "Internet: reached through DNS server " + router + "\n"}},
        {"--json",
         true,
         0,
         {"{\"adapters\":[", "\"name\":\"lan0\",\"type\":\"Ethernet\"", "\"gateway\":\"" + router + "\"",
          "{\"address\":\"" + lab.pcLan1Ip +
              "\",\"mask\":\"255.255.0.0\",\"linkLocal\":false,\"public\":false}",
          "\"dnsServers\":[\"" + router + "\"]",
          "\"internet\":{\"connected\":true,\"dnsServer\":\"" + router + "\"}}\n"}},
        {"", false, 0, {"Internet: not reached\n"}},
        {"--json", false, 0, {"\"internet\":{\"connected\":false,\"dnsServer\":null}}\n"}},
        {"--bogus", true, 2, {"unknown option \"--bogus\"", "usage: setrova-cli netenv [--json]"}},
    };
    for (const Case& c : cases) {
        if (!c.webUp) {
            ASSERT_EQ(std::system((webControl + "down").c_str()), 0);
        }
        const CliRun run = RunCli(c.arguments);
        if (!c.webUp) {
            ASSERT_EQ(std::system((webControl + "up").c_str()), 0);
        }
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.arguments << "\n" << run.output;
        for (const std::string& piece : c.expected)
            EXPECT_NE(run.output.find(piece), std::string::npos) << "missing: " << piece << "\nin:\n"
                                                                 << run.output;
    }
}

// Scripts read the JSON from standard output: the libraries' trace lines (the IGD search traces its failed
// attempts in this lab, which has no gateway running) must go to standard error, not into the JSON.
TEST(CliNetenvLab, JsonOutputCarriesNoTraceLines) {
    const CliRun run = RunCli("--json", "2>/dev/null");
    EXPECT_EQ(run.exitStatus, 0);
    ASSERT_FALSE(run.output.empty());
    EXPECT_EQ(run.output.front(), '{') << run.output;
    EXPECT_EQ(run.output.find("\r\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[UPNPControlPoint"), std::string::npos) << run.output;
}

} // namespace

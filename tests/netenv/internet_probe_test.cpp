// The reachability probe in a private namespace: the web hosts resolve through a hand-made DNS server to
// loopback addresses, where a test listener stands in for a web site or is missing.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

#include "brand/brand.h"
#include "netenv/net_utility.h"
#include "netenv/netenv_detector.h"
#include "tests/netenv/private_namespace_test.h"
#include "tests/support/fake_dns_server.h"

namespace netenv_test {
namespace {

using test_support::Bytes;
using test_support::FakeDnsServer;
using test_support::Responder;
namespace dns = test_support::dns;

// A TCP listener on port 80 of one address for the length of a test.
class WebListener {
  public:
    explicit WebListener(const char* address) {
        handle_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(80);
        inet_pton(AF_INET, address, &local.sin_addr);
        listening_ = handle_ >= 0 && bind(handle_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                     listen(handle_, 8) == 0;
    }
    ~WebListener() {
        if (handle_ >= 0)
            close(handle_);
    }
    bool listening() const { return listening_; }

  private:
    int handle_ = -1;
    bool listening_ = false;
};

constexpr const char* kCnameOnly = "cname";

// Answers each web host by the table: an address, kCnameOnly, or silence when the host is not listed.
Responder AnswerHosts(std::map<std::string, std::string> answers) {
    return [answers](const Bytes& query) {
        const auto found = answers.find(dns::QuestionName(query));
        if (found == answers.end())
            return Bytes();
        Bytes answer = dns::AnswerHeader(query, 1);
        if (found->second == kCnameOnly) {
            dns::AppendRecord(&answer, 5, dns::Labels("elsewhere.example"));
        } else {
            in_addr value{};
            inet_pton(AF_INET, found->second.c_str(), &value);
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value.s_addr);
            dns::AppendRecord(&answer, 1, Bytes(bytes, bytes + 4));
        }
        return answer;
    };
}

struct ProbeCase {
    const char* name;
    std::map<std::string, std::string> answers; // by index into the brand's host list below
    const char* listenOn;                       // nullptr for no web listener (loopback holds all of 127/8)
    int32_t result;
};

std::map<std::string, std::string> ByHost(std::initializer_list<std::pair<int, const char*>> entries) {
    std::map<std::string, std::string> answers;
    for (const auto& entry : entries)
        answers[brand::kWellKnownWebHosts[entry.first]] = entry.second;
    return answers;
}

class NetUtilityConnectToInternet : public PrivateNamespaceTest,
                                    public testing::WithParamInterface<ProbeCase> {};

TEST_P(NetUtilityConnectToInternet, ReportsWhetherAWebHostAccepted) {
    const ProbeCase& c = GetParam();
    FakeDnsServer server;
    std::string error;
    ASSERT_TRUE(server.Start(AnswerHosts(c.answers), &error)) << error;
    std::unique_ptr<WebListener> listener;
    if (c.listenOn) {
        listener = std::make_unique<WebListener>(c.listenOn);
        ASSERT_TRUE(listener->listening());
    }
    EXPECT_EQ(NetUtility_ConnectToInternet(0, "127.0.0.1"), c.result);

    // Every host is asked for, in brand order, before any connection is tried.
    std::vector<std::string> asked;
    for (const Bytes& query : server.Queries())
        asked.push_back(dns::QuestionName(query));
    EXPECT_EQ(asked, (std::vector<std::string>{brand::kWellKnownWebHosts[0], brand::kWellKnownWebHosts[1],
                                               brand::kWellKnownWebHosts[2]}));
}

INSTANTIATE_TEST_SUITE_P(
    Probes, NetUtilityConnectToInternet,
    testing::Values(
        ProbeCase{"AllAnswerAndOneListens", ByHost({{0, "127.0.0.1"}, {1, "127.0.0.1"}, {2, "127.0.0.1"}}),
                  "127.0.0.1", 0},
        // A refused connect also makes the socket writable: it must not count as reaching the Internet.
        ProbeCase{"ResolvedButRefused", ByHost({{0, "127.0.0.1"}, {1, "127.0.0.1"}, {2, "127.0.0.1"}}),
                  nullptr, -1},
        ProbeCase{"FirstRefusedLastAccepts", ByHost({{0, "127.0.0.2"}, {1, kCnameOnly}, {2, "127.0.0.3"}}),
                  "127.0.0.3", 0},
        // An accepted answer without an address resolves nothing; a connect to 0.0.0.0 would reach this PC.
        ProbeCase{"AnswersWithoutAddress", ByHost({{0, kCnameOnly}, {1, kCnameOnly}, {2, kCnameOnly}}),
                  "0.0.0.0", NETUTILITY_E_NOT_RESOLVED},
        ProbeCase{"NothingAnswers", {}, "0.0.0.0", NETUTILITY_E_NOT_RESOLVED}),
    [](const testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

using NetenvDetectorIsConnectToInternet = PrivateNamespaceTest;

TEST_F(NetenvDetectorIsConnectToInternet, SetsConnectedFromTheProbe) {
    FakeDnsServer server;
    std::string error;
    ASSERT_TRUE(
        server.Start(AnswerHosts(ByHost({{0, "127.0.0.1"}, {1, "127.0.0.1"}, {2, "127.0.0.1"}})), &error))
        << error;
    uint32_t connected = 7;
    EXPECT_EQ(NetenvDetector_IsConnectToInternet(&connected, "127.0.0.1"), 0);
    EXPECT_EQ(connected, 0u) << "nobody listens yet";

    WebListener listener("127.0.0.1");
    ASSERT_TRUE(listener.listening());
    EXPECT_EQ(NetenvDetector_IsConnectToInternet(&connected, "127.0.0.1"), 0);
    EXPECT_EQ(connected, 1u);

    EXPECT_EQ(NetenvDetector_IsConnectToInternet(nullptr, "127.0.0.1"), NETENV_E_NO_OUTPUT);
    testing::internal::CaptureStdout();
    EXPECT_EQ(NetenvDetector_IsConnectToInternet(&connected, nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[NetUtility_ConnectToInternet] Invalid arguments\r\n");
    EXPECT_EQ(connected, 0u);
}

} // namespace
} // namespace netenv_test

// The maker DDNS service protocol in the lab, against the simulated service (which decodes every request
// with its own decoder): the requests byte for byte, every result code, the greeting variants retried as
// network errors, the DNS check after a missing answer, and requests refused before any traffic.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "brand/brand.h"
#include "ddns/ddns_client.h"
#include "lab/labkit/ddns_lab.h"
#include "tests/support/lab_current.h"

namespace {

constexpr const char* kMac = "0002D1A0B0C0";
constexpr const char* kFirmware = "PN2100-SETR-0104a";
constexpr const char* kHost = "cam1.kavo300.example";
// Sentinel preset into each output address before a call; finding it unchanged afterward shows the
// client did not write the address, which most failure cases below check.
constexpr uint32_t kUnchanged = 0x01010101;

// Formats an address kept in network byte order, as inet_addr returns it, as dotted text;
// inet_ntoa returns a shared static buffer, so the text is copied into the string at once.
std::string Dotted(uint32_t address) {
    in_addr a{address};
    return inet_ntoa(a);
}

class MakerServiceLabTest : public testing::Test {
  protected:
    // Each test gets a freshly initialised client built from the constant MAC, firmware and the
    // brand's server name, plus register settings whose host name, e-mail and key are the values
    // the expected request lines spell out; TearDown releases the client.
    void SetUp() override {
        lab_ = lab::Current();
        DDNSClientConfig config{};
        config.version = DDNSCLIENT_INTERFACE_VERSION;
        snprintf(config.mac, sizeof config.mac, "%s", kMac);
        snprintf(config.firmwareVersion, sizeof config.firmwareVersion, "%s", kFirmware);
        // The brand's server name, which the lab's DNS resolves to the simulated service.
        snprintf(config.serverName, sizeof config.serverName, "%s", brand::kMakerDdnsServer);
        // An ASSERT inside SetUp stops the test when initialisation fails, so no test body runs
        // against an unusable client.
        ASSERT_EQ(DDNSClient_Initial(&client_, &config), DDNS_OK);
        settings_.flags = 30;
        settings_.enabled = 1;
        settings_.provider = DDNS_PROVIDER_MAKER;
        snprintf(settings_.hostName, sizeof settings_.hostName, "%s", kHost);
        snprintf(settings_.email, sizeof settings_.email, "%s", "owner@example.org");
        snprintf(settings_.key, sizeof settings_.key, "%s", "k3y");
    }
    void TearDown() override { DDNSClient_Release(&client_); }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void; callers must ASSERT_TRUE on the returned pointer before using it.
    std::unique_ptr<lab::MakerDdnsService> StartService(const lab::MakerDdnsService::Options& options) {
        std::string error;
        auto service = lab::MakerDdnsService::Start(lab_, lab_.nsRouter, options, &error);
        EXPECT_TRUE(service) << error;
        return service;
    }

    lab::LabEnvironment lab_;
    DDNSClient* client_ = nullptr;
    DDNSRegisterSetting settings_{};
};

TEST_F(MakerServiceLabTest, RegisterSendsItsLineAndTakesTheRegisteredAddress) {
    auto service = StartService({});
    ASSERT_TRUE(service);
    uint32_t ip = kUnchanged;
    ASSERT_EQ(DDNSClient_QMTXRegister(client_, &settings_, 5, &ip), DDNS_OK);
    EXPECT_EQ(Dotted(ip), "203.0.113.7");
    // The service's record of each request holds its type, the salt field it reports, and the
    // plain line its own decoder recovered, so the client's field order and separators are checked
    // byte for byte.
    const auto requests = service->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].type, "register");
    EXPECT_EQ(requests[0].salt, "ok");
    EXPECT_EQ(requests[0].line, "salt=Lab5altAb0&MAC=0002D1A0B0C0&email=owner@example.org&key=k3y&"
                                "hostname=cam1.kavo300.example&firmwareversion=PN2100-SETR-0104a");
}

TEST_F(MakerServiceLabTest, RequestKeyAndCheckIpSendTheirLines) {
    auto service = StartService({});
    ASSERT_TRUE(service);
    ASSERT_EQ(DDNSClient_QMTXRequestKey(client_, &settings_, 5), DDNS_OK);
    // Check-IP has no output parameter; its address is read back from the client's state through
    // DDNSClient_CurrentIP.
    ASSERT_EQ(DDNSClient_CheckIP_QMTX(client_), DDNS_OK);
    EXPECT_STREQ(DDNSClient_CurrentIP(client_), "203.0.113.7");
    // Both calls reach the same service, which keeps requests in arrival order, so index 0 is the
    // key request and index 1 the check.
    const auto requests = service->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].type, "request-key");
    EXPECT_EQ(requests[0].line,
              "forgetpassword&salt=Lab5altAb0&email=owner@example.org&hostname=cam1.kavo300.example");
    EXPECT_EQ(requests[1].type, "check-ip");
    EXPECT_EQ(requests[1].line, "checkIP&Lab5altAb0");
}

TEST_F(MakerServiceLabTest, EachResultCodeHasItsOutcome) {
    struct Case {
        const char* name;
        bool requestKey;
        int retc;
        int32_t result;
        const char* text;
    };
    const Case kCases[] = {
        {"register interval", false, 2, DDNS_E_INTERVAL,
         "Register interval is invalid, please try again later."},
        {"MAC refused", false, 3, DDNS_E_INVALIDMAC,
         "Invalid MAC. Please contact to your retailer for more details."},
        {"host in use", false, 4, DDNS_E_HOSTINUSE,
         "Hostname is already in use. Please choose another one and try again."},
        {"unlisted register code", false, 5, DDNS_E_UNKNOWNRESPONSE, "Unknown response."},
        {"key mismatch", true, 1, DDNS_E_MISMATCH,
         "Hostname(domain)/username(email)/password(key) do not match."},
        {"unlisted key code", true, 3, DDNS_E_UNKNOWNRESPONSE, "Unknown response."},
    };
    // Each case starts its own service, destroyed when `service` goes out of scope at the end of
    // the iteration, so connection counts never mix across cases.
    for (const Case& c : kCases) {
        lab::MakerDdnsService::Options options;
        (c.requestKey ? options.requestKeyRetc : options.registerRetc) = c.retc;
        auto service = StartService(options);
        ASSERT_TRUE(service);
        uint32_t ip = kUnchanged;
        const int32_t result = c.requestKey ? DDNSClient_QMTXRequestKey(client_, &settings_, 5)
                                            : DDNSClient_QMTXRegister(client_, &settings_, 5, &ip);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_STREQ(DDNSClientResult_Text(result), c.text) << c.name;
        EXPECT_EQ(ip, kUnchanged) << c.name;
        // One connection shows that an answered result code of any kind ends the call at once, in
        // contrast to the bad greetings below, which are reconnected.
        EXPECT_EQ(service->Connections(), 1u) << c.name << ": an answer is not retried";
    }
}

TEST_F(MakerServiceLabTest, AnOverlongRegisteredAddressIsNotTaken) {
    lab::MakerDdnsService::Options options;
    // The raw answer replaces the service's register reply; its address part has extra digits, and
    // the client still reports DDNS_OK but must leave ip at the sentinel.
    options.answers = {{"register", std::string("retc=0:") + kHost + ":203.0.113.7000000\n"}};
    auto service = StartService(options);
    ASSERT_TRUE(service);
    uint32_t ip = kUnchanged;
    EXPECT_EQ(DDNSClient_QMTXRegister(client_, &settings_, 5, &ip), DDNS_OK);
    EXPECT_EQ(ip, kUnchanged);
}

TEST_F(MakerServiceLabTest, GreetingsOfTenOrTwelveBytesAreRetriedAsNetworkErrors) {
    for (int bytes : {10, 12}) {
        lab::MakerDdnsService::Options options;
        // greetingBytes sets the length of the greeting the service sends; both lengths make the
        // client give up with DDNS_E_NETWORK after reconnecting at least once, and no request is
        // ever sent on such a connection.
        options.greetingBytes = bytes;
        auto service = StartService(options);
        ASSERT_TRUE(service);
        uint32_t ip = kUnchanged;
        EXPECT_EQ(DDNSClient_QMTXRegister(client_, &settings_, 3, &ip), DDNS_E_NETWORK) << bytes;
        EXPECT_GE(service->Connections(), 2u) << bytes << ": retried until the time-out";
        EXPECT_TRUE(service->Requests().empty()) << bytes << ": no request follows a bad greeting";
    }
}

TEST_F(MakerServiceLabTest, NoAnswerButTheNameAlreadyPointsAtThePublicAddress) {
    lab::MakerDdnsService::Options options;
    options.silentFor = {"register"};
    options.checkIpAddress = "203.0.113.7";
    auto service = StartService(options);
    ASSERT_TRUE(service);

    struct Case {
        const char* dns; // what the registered name resolves to
        int32_t result;
        uint32_t ip;
    };
    // Only when the lab's DNS maps the host to that same public address does the call succeed and
    // write it into ip; a different address or no address yields DDNS_E_RECEIVE with ip untouched.
    const Case kCases[] = {
        {"203.0.113.7", DDNS_OK, inet_addr("203.0.113.7")},
        {"198.51.100.9", DDNS_E_RECEIVE, kUnchanged},
        {"none", DDNS_E_RECEIVE, kUnchanged},
    };
    for (const Case& c : kCases) {
        // Rewrites the lab DNS record for the host before each attempt; the service stays up
        // across all cases, so its request list accumulates and only its first two entries are
        // checked.
        ASSERT_EQ(lab::RunCommand({"setrova-lab", "dns-host", kHost, c.dns}), 0);
        uint32_t ip = kUnchanged;
        EXPECT_EQ(DDNSClient_QMTXRegister(client_, &settings_, 2, &ip), c.result) << c.dns;
        EXPECT_EQ(ip, c.ip) << c.dns;
    }
    const auto requests = service->Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].type, "register");
    EXPECT_EQ(requests[1].type, "check-ip") << "the public address is asked only after the silence";
}

TEST_F(MakerServiceLabTest, FieldsThatWouldBreakTheLineOrBeCutNeverLeave) {
    auto service = StartService({});
    ASSERT_TRUE(service);
    const struct {
        const char* name;
        char* field;
        size_t size;
        std::string value;
    } kCases[] = {
        {"CR LF in the host", settings_.hostName, sizeof settings_.hostName, "cam1\r\nkey=evil"},
        {"LF in the e-mail", settings_.email, sizeof settings_.email, "owner@example.org\nx"},
        {"key of 21", settings_.key, sizeof settings_.key, std::string(21, 'k')},
        {"host of 128", settings_.hostName, sizeof settings_.hostName, std::string(128, 'h')},
    };
    for (const auto& c : kCases) {
        // Each case changes one field and the saved settings are restored afterward, so every
        // refusal is due to that field alone.
        const DDNSRegisterSetting saved = settings_;
        // Zeroing the field first leaves a NUL after any shorter value; the copy is capped at the
        // field's size.
        memset(c.field, 0, c.size);
        memcpy(c.field, c.value.data(), std::min(c.value.size(), c.size));
        uint32_t ip = kUnchanged;
        EXPECT_EQ(DDNSClient_QMTXRegister(client_, &settings_, 2, &ip), DDNS_E_INVALIDARG) << c.name;
        settings_ = saved;
    }
    // No case opened a connection: all of them were refused before any traffic.
    EXPECT_EQ(service->Connections(), 0u);

    // The longest host the service takes goes out whole.
    const std::string host = std::string(113, 'h') + ".kavo3.example";
    // 113 'h' plus the 14 characters of ".kavo3.example" make 127 characters, one fewer than the
    // refused 128-character host.
    snprintf(settings_.hostName, sizeof settings_.hostName, "%s", host.c_str());
    uint32_t ip = kUnchanged;
    ASSERT_EQ(DDNSClient_QMTXRegister(client_, &settings_, 5, &ip), DDNS_OK);
    ASSERT_EQ(service->Requests().size(), 1u);
    // The whole host must appear between its own field name and the next separator, so it was
    // neither cut nor altered.
    EXPECT_NE(service->Requests()[0].line.find("&hostname=" + host + "&"), std::string::npos);
    EXPECT_EQ(Dotted(ip), "203.0.113.7");
}

} // namespace

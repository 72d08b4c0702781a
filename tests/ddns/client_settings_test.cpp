// What the client refuses before any traffic: its creation settings, and registration settings that are
// missing, too long for the service or hold characters that would end or split the request line. The longest
// settings the service takes are composed and encoded whole, never cut.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ddns/ddns_client_context.h"
#include "lab/devsim/maker_line_decoder.h"

namespace {

// Zeroes the whole config, sets the interface version and copies MAC and firmware, which snprintf
// cuts to the field sizes.
DDNSClientConfig Config(const char* mac, const char* firmware = "PN2100-SETR-0104a") {
    DDNSClientConfig config;
    memset(&config, 0, sizeof config);
    config.version = DDNSCLIENT_INTERFACE_VERSION;
    snprintf(config.mac, sizeof config.mac, "%s", mac);
    snprintf(config.firmwareVersion, sizeof config.firmwareVersion, "%s", firmware);
    return config;
}

// Each bad config must return its code and set the client pointer to null; a null out-pointer
// gives DDNS_E_INVALIDARG.
TEST(ClientInitialTest, RefusesBadSettings) {
    struct Case {
        const char* name;
        DDNSClientConfig config;
        int32_t result;
    };
    DDNSClientConfig wrongVersion = Config("0002D1A0B0C0");
    wrongVersion.version = 0x03000401;
    // The MAC must be 12 hex digits with no separator, and the firmware must be non-empty with no
    // line break; a version other than the interface's is refused.
    const Case kCases[] = {
        {"11 hex digits", Config("0002D1A0B0C"), DDNS_E_MAC},
        {"with a separator", Config("0002-D1A0B0C"), DDNS_E_MAC},
        {"not hexadecimal", Config("0002D1A0B0CG"), DDNS_E_MAC},
        {"no firmware", Config("0002D1A0B0C0", ""), DDNS_E_FIRMWARE},
        {"firmware with a line break", Config("0002D1A0B0C0", "PN2100\r\nX"), DDNS_E_FIRMWARE},
        {"wrong version", wrongVersion, DDNS_E_VERSION},
    };
    for (const Case& c : kCases) {
        // A non-null dummy the test never dereferences, so a failed call must be seen to reset it
        // to null.
        DDNSClient* client = reinterpret_cast<DDNSClient*>(1);
        EXPECT_EQ(DDNSClient_Initial(&client, &c.config), c.result) << c.name;
        EXPECT_EQ(client, nullptr) << c.name;
    }
    EXPECT_EQ(DDNSClient_Initial(nullptr, &kCases[0].config), DDNS_E_INVALIDARG);
}

// A fixture of valid maker settings that each test changes in part.
class RegistrationSettingsTest : public testing::Test {
  protected:
    void SetUp() override {
        const DDNSClientConfig config = Config("0002D1A0B0C0");
        ASSERT_EQ(DDNSClient_Initial(&client_, &config), DDNS_OK);
        memset(&settings_, 0, sizeof settings_);
        // With DDNS_FLAG_SERVER_GIVEN the server name in these settings is used.
        settings_.flags = DDNS_FLAG_SERVER_GIVEN;
        settings_.enabled = 1;
        settings_.provider = DDNS_PROVIDER_MAKER;
        Set(settings_.hostName, sizeof settings_.hostName, "cam1.kavo300.example");
        Set(settings_.email, sizeof settings_.email, "owner@example.org");
        Set(settings_.key, sizeof settings_.key, "k3y");
        // A dotted address passes the name check without any lookup on the network.
        Set(settings_.serverName, sizeof settings_.serverName, "10.61.14.5");
    }
    void TearDown() override { DDNSClient_Release(&client_); }

    // Zeroes the field, then copies at most its size in bytes: a value as long as the field or
    // longer fills it with no NUL, which is how the over-length rows fill a field whole.
    static void Set(char* field, size_t size, const std::string& value) {
        memset(field, 0, size);
        memcpy(field, value.data(), std::min(value.size(), size));
    }

    DDNSClient* client_ = nullptr;
    DDNSRegisterSetting settings_;
};

TEST_F(RegistrationSettingsTest, RefusesBeforeAnyTraffic) {
    struct Case {
        const char* name;
        // Points into settings_, so Set writes the fixture's settings directly.
        char* field;
        size_t size;
        std::string value;
        int32_t result;
    };
    const Case kCases[] = {
        {"no e-mail", settings_.email, sizeof settings_.email, "", DDNS_E_INVALIDARG},
        {"no key", settings_.key, sizeof settings_.key, "", DDNS_E_INVALIDARG},
        {"no host", settings_.hostName, sizeof settings_.hostName, "", DDNS_E_INVALIDARG},
        {"no server", settings_.serverName, sizeof settings_.serverName, "", DDNS_E_SERVERNAME},
        {"host of 128", settings_.hostName, sizeof settings_.hostName, std::string(128, 'h'),
         DDNS_E_INVALIDARG},
        {"e-mail of 64", settings_.email, sizeof settings_.email, std::string(64, 'e'), DDNS_E_INVALIDARG},
        {"key of 21", settings_.key, sizeof settings_.key, std::string(21, 'k'), DDNS_E_INVALIDARG},
        {"server of 64", settings_.serverName, sizeof settings_.serverName, std::string(64, 's'),
         DDNS_E_SERVERNAME},
        {"CR LF in the host", settings_.hostName, sizeof settings_.hostName, "cam1\r\nkey=x",
         DDNS_E_INVALIDARG},
        {"LF in the e-mail", settings_.email, sizeof settings_.email, "a@b.c\nx", DDNS_E_INVALIDARG},
        {"CR in the key", settings_.key, sizeof settings_.key, "k\r", DDNS_E_INVALIDARG},
        {"TAB in the host", settings_.hostName, sizeof settings_.hostName, "cam\t1", DDNS_E_INVALIDARG},
        {"server that is no name", settings_.serverName, sizeof settings_.serverName, "bad name\n",
         DDNS_E_SERVERNAME},
    };
    for (const Case& c : kCases) {
        // The copy restores the fixture after each row, so every row changes one field only.
        DDNSRegisterSetting saved = settings_;
        Set(c.field, c.size, c.value);
        uint32_t ip = 0;
        // The time-out of 1 second is never reached: nothing is sent.
        EXPECT_EQ(DDNSClient_QMTXRegister(client_, &settings_, 1, &ip), c.result) << c.name;
        settings_ = saved;
    }
}

TEST_F(RegistrationSettingsTest, OtherProvidersAreRefused) {
    // Provider 3 is not the maker provider and is refused by both register and request-key.
    settings_.provider = 3;
    uint32_t ip = 0;
    EXPECT_EQ(DDNSClient_QMTXRegister(client_, &settings_, 1, &ip), DDNS_E_INVALIDARG);
    EXPECT_EQ(DDNSClient_QMTXRequestKey(client_, &settings_, 1), DDNS_E_INVALIDARG);
}

// The creation config sets no server, so without the flag register has no server name and fails.
TEST_F(RegistrationSettingsTest, ServerIsNeededWithoutTheFlag) {
    settings_.flags = 30; // what the DDNS page passes: the server comes from the client's creation
    uint32_t ip = 0;
    EXPECT_EQ(DDNSClient_QMTXRegister(client_, &settings_, 1, &ip), DDNS_E_SERVERNAME);
}

// The longest values: host 113 + 14 = 127, e-mail 51 + 12 = 63, key 20, and firmware filled to one
// under its field size; the line must come to 312 characters and survive encoding and the
// simulator's decoding with host and key whole.
TEST_F(RegistrationSettingsTest, TheLongestSettingsAreSentWhole) {
    const std::string host = std::string(113, 'h') + ".kavo3.example";
    ASSERT_EQ(host.size(), 127u);
    Set(settings_.hostName, sizeof settings_.hostName, host);
    Set(settings_.email, sizeof settings_.email, std::string(51, 'e') + "@example.org");
    Set(settings_.key, sizeof settings_.key, std::string(20, 'k'));
    ASSERT_EQ(DDNSClient_ProcessRegisterSettings(client_, &settings_), DDNS_OK);
    // Copies 11 bytes, the ten characters and their NUL.
    memcpy(client_->salt, "Lab5altAb0", 11);
    memset(client_->firmwareVersion, 'f', DDNS_FIRMWARE_SIZE - 1);

    char line[QMTX_LINE_SIZE];
    ASSERT_EQ(DDNSClient_ComposeQMTXRegisterRequest(client_, line, sizeof line), DDNS_OK);
    EXPECT_EQ(strlen(line), 312u);
    char encoded[QMTX_ENCODED_SIZE];
    uint32_t size = sizeof encoded;
    // Returns the encoded length, positive on success; size passes in the buffer's capacity.
    const int32_t written = TARSStrCodec_Encode(line, static_cast<uint32_t>(strlen(line)), encoded, &size);
    ASSERT_GT(written, 0);
    std::string decoded, error;
    ASSERT_TRUE(devsim::DecodeMakerLine(std::string(encoded, written), &decoded, &error)) << error;
    EXPECT_NE(decoded.find("&hostname=" + host + "&"), std::string::npos);
    EXPECT_NE(decoded.find("&key=" + std::string(20, 'k') + "&"), std::string::npos);
}

// A 40-byte buffer cannot hold the line, so composing fails and leaves the buffer empty rather
// than a cut line.
TEST_F(RegistrationSettingsTest, ALineThatDoesNotFitIsRefusedNotCut) {
    ASSERT_EQ(DDNSClient_ProcessRegisterSettings(client_, &settings_), DDNS_OK);
    char line[40];
    EXPECT_EQ(DDNSClient_ComposeQMTXRegisterRequest(client_, line, sizeof line), DDNS_E_INVALIDARG);
    EXPECT_STREQ(line, "");
}

// DDNS_E_MAC has only the general text "Other errors.", while the detail text names the reason.
TEST(ResultTextTest, NamesTheServiceOutcomes) {
    EXPECT_STREQ(DDNSClientResult_Text(DDNS_E_HOSTINUSE),
                 "Hostname is already in use. Please choose another one and try again.");
    EXPECT_STREQ(DDNSClientResult_Text(DDNS_E_RESULT_LAST), "DNS update error on DDNS server.");
    EXPECT_STREQ(DDNSClientResult_Text(DDNS_E_MAC), "Other errors.");
    EXPECT_STREQ(DDNSClientResult_Detail(DDNS_E_MAC), "MAC address not valid");
}

} // namespace

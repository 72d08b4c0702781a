// The connection test's exact request bytes (quoting, the WEP key as hexadecimal digits, the lines that a
// CR, LF or NUL would break refused) and the reading of the device's answer with bounded fields.
#include <gtest/gtest.h>

#include <string>

#include "base/os_result.h"
#include "keeper/wireless_test_request.h"

namespace {

// Every built request begins with this target, and its lines follow the question mark.
constexpr char kStart[] = "/cgi-bin/admin/wlconn_test_start.cgi?";

// A WPA2 record for these tests. testEncryptionCode goes unchanged into the EZ_Encrypt line, as
// the expected requests show.
TWirelessConfig Wpa2(const std::string& ssid, const std::string& key) {
    TWirelessConfig config;
    config.ssid = ssid;
    config.mode = 1;
    config.encryption = 3;
    config.algorithm = 2;
    config.preSharedKey = key;
    config.testEncryptionCode = "22";
    return config;
}

// Checks OS_OK itself, so a failed build fails the calling test while still returning whatever url
// holds.
std::string Built(const TWirelessConfig& config) {
    std::string url;
    EXPECT_EQ(WirelessTest_BuildRequest(config, "10.61.0.10", &url), OS_OK);
    return url;
}

TEST(WirelessTestRequest, LinesOfAWpa2Test) {
    // The lines are joined by bare LF with no URL escaping at this stage. The SSID and the key are
    // quoted, and infrastructure mode sends channel 0.
    EXPECT_EQ(Built(Wpa2("lab net", "pass phrase")),
              std::string(kStart) + "EZ_SSID=\"lab net\"\nEZ_NetworkType=Infra\nEZ_Channel=0\nEZ_Encrypt=22\n"
                                    "EZ_Key=\"pass phrase\"\nEZ_RemoteIP=10.61.0.10");
}

TEST(WirelessTestRequest, QuotesEscapeQuoteBackslashAndBackQuote) {
    // Quoting wraps the text in double quotes and puts a backslash before each double quote,
    // backslash and back-quote.
    EXPECT_EQ(WirelessTest_Quote("say \"hi\""), "\"say \\\"hi\\\"\"");
    EXPECT_EQ(WirelessTest_Quote("a\\b`c"), "\"a\\\\b\\`c\"");
    // 127 back-quotes quote to 256 characters; one more would exceed them and goes unquoted.
    EXPECT_EQ(WirelessTest_Quote(std::string(127, '`')).size(), 256u);
    // 128 back-quotes escape to 256 characters; with the two quotes that makes 258, over the
    // limit, so the text comes back as it was.
    EXPECT_EQ(WirelessTest_Quote(std::string(128, '`')), std::string(128, '`'));
    // The same quoting applies inside a built request.
    EXPECT_NE(Built(Wpa2("my \"net\"", "k")).find("EZ_SSID=\"my \\\"net\\\"\"\n"), std::string::npos);
}

TEST(WirelessTestRequest, WepKeyFormsAndAdhocChannel) {
    TWirelessConfig config;
    config.ssid = "w";
    // Mode 2 writes NetworkType=Adhoc together with the record's channel.
    config.mode = 2;
    config.channel = 11;
    config.encryption = 1;
    config.testEncryptionCode = "40";
    const struct {
        const char* key;
        const char* sent;
    } kCases[] = {
        {"abcde", "6162636465"},                         // 5 ASCII characters: 10 hex digits
        {"ABCDEFGHIJKLM", "4142434445464748494a4b4c4d"}, // 13: 26 lower-case digits
        {"0123456789", "\"0123456789\""},                // 10 hex digits: quoted as typed
        {"00112233445566778899AABBCC", "\"00112233445566778899AABBCC\""},
    };
    for (const auto& c : kCases) {
        // Only keys[0] is read for the test request here.
        config.keys[0] = c.key;
        EXPECT_EQ(Built(config), std::string(kStart) +
                                     "EZ_SSID=\"w\"\nEZ_NetworkType=Adhoc\nEZ_Channel=11\n"
                                     "EZ_Encrypt=40\nEZ_Key=" +
                                     c.sent + "\nEZ_RemoteIP=10.61.0.10")
            << c.key;
    }
    // With encryption 0 the key line is still sent, but empty.
    config.encryption = 0;
    config.testEncryptionCode = "00";
    EXPECT_NE(Built(config).find("\nEZ_Key=\nEZ_RemoteIP="), std::string::npos);
}

TEST(WirelessTestRequest, RefusesWhatWouldBreakTheLines) {
    TWirelessConfig noMode = Wpa2("n", "k");
    noMode.mode = 0;
    TWirelessConfig noEncryption = Wpa2("n", "k");
    noEncryption.encryption = 4;
    const TWirelessConfig refused[] = {
        Wpa2("a\nEZ_Key=x", "k"),
        Wpa2("a\r", "k"),
        Wpa2(std::string("a\0b", 3), "k"),
        Wpa2("n", "key\nEZ_RemoteIP=1.2.3.4"),
        noMode,
        noEncryption,
    };
    // Starting url as "left" shows that a refusal clears the output rather than leaving old text
    // in it.
    for (const TWirelessConfig& config : refused) {
        std::string url = "left";
        EXPECT_EQ(WirelessTest_BuildRequest(config, "10.61.0.10", &url), OS_E_BAD_ARGUMENT);
        EXPECT_TRUE(url.empty());
    }
    std::string url;
    // A line break in the remote address is refused as well, because it would add a line to the
    // request.
    EXPECT_EQ(WirelessTest_BuildRequest(Wpa2("n", "k"), "10.61.0.10\n", &url), OS_E_BAD_ARGUMENT);
}

// The status is the text between the leading single quotes, so "'02'" gives "02" and a lone quote
// gives "". The second line's first word is the authentication and its second word the key index,
// with a trailing CR dropped. A field over 63 characters makes the reading return false and take
// nothing.
TEST(WirelessTestReply, StatusAndDiscoveryFields) {
    const struct {
        const char* reply;
        const char* status;
        bool readable;
        const char* authentication;
        const char* keyIndex;
    } kCases[] = {
        {"'00' ok\nShared 2\r\n", "00", true, "Shared", "2"},
        {"'00' ok\nopen 1", "00", true, "open", "1"},
        {"'00' ok\nOpen", "00", true, "Open", ""},
        {"'02'", "02", true, "", ""},
        {"'", "", true, "", ""},
        {"", "", true, "", ""},
        // A field longer than 63 characters: nothing of the answer is taken, nothing cut.
        {"'00' ok\nShared 11111111111111111111111111111111111111111111111111111111111111111", "00", false, "",
         ""},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(WirelessTest_Status(c.reply), c.status) << c.reply;
        // Both outputs start as "x", so every row proves that the reading writes both of them,
        // including on refusal, where they end up empty.
        std::string authentication = "x", keyIndex = "x";
        EXPECT_EQ(WirelessTest_ReadDiscovery(c.reply, &authentication, &keyIndex), c.readable) << c.reply;
        EXPECT_EQ(authentication, c.authentication) << c.reply;
        EXPECT_EQ(keyIndex, c.keyIndex) << c.reply;
    }
}

} // namespace

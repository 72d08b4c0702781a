// The table of the pages' checks: the rules that depend on the device, the messages that carry a number,
// and the page states that skip a rule.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "settings/field_rules.h"
#include "settings/setting_fields.h"
#include "settings/setting_texts.h"

namespace {

using namespace setting_texts;

// The first rule of `field` that fails for `texts` (fields not given are empty), with its message.
std::string FirstFailure(const FieldRuleDevice& device, int32_t field, const std::map<int32_t, std::string>& texts) {
    // A field missing from the map reads as empty, so a rule that looks at another field sees an
    // empty text there.
    const FieldTextLookup text = [&texts](int32_t f) {
        const auto found = texts.find(f);
        return found == texts.end() ? std::string() : found->second;
    };
    // Only the device's rules for `field` count, and a rule skipped by the page state is passed
    // over; the first failing rule gives its caption and message joined by a colon, while an empty
    // result means every rule passed or was skipped.
    for (const FieldRule& rule : FieldRules_ForDevice(device)) {
        if (rule.field == field && !FieldRule_Skipped(rule, text) && !FieldRule_Passes(rule, text))
            return std::string(rule.caption) + ": " + FieldRule_Message(rule, text);
    }
    return "";
}

// The limit comes from the model name, 40 for XPD1110-B and 60 for PN2100; the message carries the
// number, and 40 characters pass where 41 fail.
TEST(FieldRules, HostNameLimitComesFromTheModelAndNamesItself) {
    FieldRuleDevice device;
    device.hostNameLimit = FieldRules_HostNameLimit("XPD1110-B");
    EXPECT_EQ(device.hostNameLimit, 40);
    EXPECT_EQ(FieldRules_HostNameLimit("PN2100"), 60);
    const std::string fortyOne(41, 'a');
    EXPECT_EQ(FirstFailure(device, kFieldHostName, {{kFieldHostName, fortyOne}}),
              "Hostname Error: The length of hostname is incorrect, the maximum length of hostname is 40.");
    EXPECT_EQ(FirstFailure(device, kFieldHostName, {{kFieldHostName, fortyOne.substr(1)}}), "");
}

TEST(FieldRules, CasesThatDependOnTheDeviceOrThePage) {
    // A device with an alternate HTTP port of 8080 and RTSP ports, so the rules that depend on the
    // device are present.
    FieldRuleDevice alternate;
    alternate.alternateHttpPort = true;
    alternate.httpPort = 8080;
    alternate.rtspPorts = true;
    const FieldRuleDevice plain;
    const std::string wepKey25(25, 'A');
    struct Case {
        const char* what;
        const FieldRuleDevice& device;
        int32_t field;
        std::map<int32_t, std::string> texts;
        std::string failure;
    };
    // E.g. an HTTP port equal to the device's own 8080 conflicts, RTSP 1024 fails the 554 or
    // 1025–65535 rule, and a 25-character 128-bit hex WEP key is told that 26 are needed.
    const Case cases[] = {
        {"the device's own port", alternate, kFieldHttpPort, {{kFieldHttpPort, "8080"}},
         "Invalid UPnP HTTP Port: The UPnP HTTP port is conflicted with HTTP port 8080, please correct the HTTP port "
         "number."},
        {"80 only without an alternate port", plain, kFieldHttpPort, {{kFieldHttpPort, "80"}}, ""},
        {"no RTSP rules without RTSP ports", plain, kFieldRtpVideoPort, {{kFieldRtpVideoPort, "5001"}}, ""},
        {"the RTSP rule", alternate, kFieldRtspPort, {{kFieldRtspPort, "1024"}, {kFieldHttpPort, "80"}},
         "Invalid RTSP Port: The RTSP port number must be 554 or within 1025 ~ 65535"},
        {"WEP length with its count", plain, kFieldWirelessKey1,
         {{kFieldWirelessEncryption, kEncryptionWep}, {kFieldWirelessKeyLength, kKeyLength128},
          {kFieldWirelessKeyFormat, kKeyFormatHex}, {kFieldWirelessKey1, wepKey25}},
         "Invalid WEP Key Format: Please enter exactly 26 characters"},
        {"WEP keys unchecked without WEP", plain, kFieldWirelessKey1,
         {{kFieldWirelessEncryption, kEncryptionNone}}, ""},
        {"the WPA2 caption", plain, kFieldWirelessPreSharedKey,
         {{kFieldWirelessEncryption, kEncryptionWpa2Psk}, {kFieldWirelessPreSharedKey, "short"}},
         "Invalid WPA2 Key Format: Pre-Shared key must be 8~63 characters or 64 hex-characters."},
        {"DDNS unchecked while disabled", plain, kFieldDdnsEmail, {{kFieldDdnsEnabled, kFalse}}, ""},
        {"DDNS e-mail while enabled", plain, kFieldDdnsEmail, {{kFieldDdnsEnabled, kTrue}, {kFieldDdnsEmail, "x"}},
         "Username Error: The format of username(e-mail) is incorrect"},
        {"addresses skipped while DHCP is chosen", plain, kFieldIpAddress,
         {{kFieldDhcp, kTrue}, {kFieldIpAddress, "256.1.1.1"}}, ""},
    };
    // Names the case in any failure, since the expected texts alone do not show which case failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FirstFailure(c.device, c.field, c.texts), c.failure);
    }
}

} // namespace

/*
 * Builds the text of the device's wireless connection test and reads its answers, without touching
 * the device. The request is checked before any text is built: the mode must be infrastructure or
 * ad hoc, and no text bound for a line may hold CR, LF or NUL. KeyText then picks the key form by
 * encryption, and the six LF-separated fields are joined. On the answer side, the status comes
 * from fixed positions and the discovery fields from splitting on white space.
 */
#include "keeper/wireless_test_request.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "base/os_result.h"

namespace {

constexpr size_t kQuotedMax = 256;
constexpr size_t kReplyFieldMax = 63;
constexpr size_t kDiscoveryFields = 4;
constexpr size_t kAsciiWep64 = 5;
constexpr size_t kAsciiWep128 = 13;

// The three-character std::string includes the NUL, where a plain literal would end before it.
bool BreaksALine(const std::string& text) {
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// Gives two lower-case digits per byte, so "abc" becomes "616263".
std::string HexOfEachCharacter(const std::string& text) {
    std::string hex;
    for (unsigned char c : text) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", c);
        hex += digits;
    }
    return hex;
}

// The text after "EZ_Key=", or false for an encryption the test has no key form for.
bool KeyText(const TWirelessConfig& config, std::string* key) {
    // No encryption sends an empty key; any encryption but these four returns false, which the
    // builder turns into OS_E_BAD_ARGUMENT.
    switch (config.encryption) {
    case kWirelessEncryptionNone:
        key->clear();
        return true;
    case kWirelessEncryptionWep: {
        const std::string& wep = config.keys[0];
        // A key of 5 or 13 characters is an ASCII key; the device takes it as hexadecimal digits.
        const bool ascii = wep.size() == kAsciiWep64 || wep.size() == kAsciiWep128;
        *key = ascii ? HexOfEachCharacter(wep) : WirelessTest_Quote(wep);
        return true;
    }
    case kWirelessEncryptionWpaPsk:
    case kWirelessEncryptionWpa2Psk:
        *key = WirelessTest_Quote(config.preSharedKey);
        return true;
    default:
        return false;
    }
}

} // namespace

std::string WirelessTest_Quote(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        // Only these three characters are escaped, so a"b becomes "a\"b".
        if (c == '"' || c == '\\' || c == '`')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    // An oversized text is sent raw, unquoted and unescaped: 254 plain characters quote to 256 and
    // stay quoted, while 255 would quote to 257 and go raw.
    return quoted.size() > kQuotedMax ? text : quoted;
}

int32_t WirelessTest_BuildRequest(const TWirelessConfig& config, const std::string& pcAddress,
                                  std::string* url) {
    url->clear();
    if (config.mode != kWirelessInfrastructure && config.mode != kWirelessAdhoc)
        return OS_E_BAD_ARGUMENT;
    // The test encryption code and the PC address are checked too, because they also end up inside
    // the request's lines.
    for (const std::string* text :
         {&config.ssid, &config.keys[0], &config.preSharedKey, &config.testEncryptionCode, &pcAddress}) {
        if (BreaksALine(*text))
            return OS_E_BAD_ARGUMENT;
    }
    std::string key;
    // The key is worked out only after every text passes, so *url stays empty on any error.
    if (!KeyText(config, &key))
        return OS_E_BAD_ARGUMENT;
    *url = "/cgi-bin/admin/wlconn_test_start.cgi?EZ_SSID=" + WirelessTest_Quote(config.ssid) +
           "\nEZ_NetworkType=" + (config.mode == kWirelessInfrastructure ? "Infra" : "Adhoc") +
           "\nEZ_Channel=" + std::to_string(config.channel) + "\nEZ_Encrypt=" + config.testEncryptionCode +
           "\nEZ_Key=" + key + "\nEZ_RemoteIP=" + pcAddress;
    return OS_OK;
}

std::string WirelessTest_Status(const std::string& reply) {
    // For "x02" the status is "02", the running state the keeper keeps polling on; a two-character
    // answer gives "", which is neither running nor joined.
    return reply.size() < 3 ? std::string() : reply.substr(1, 2);
}

bool WirelessTest_ReadDiscovery(const std::string& reply, std::string* authentication,
                                std::string* keyIndex) {
    authentication->clear();
    keyIndex->clear();
    std::vector<std::string> fields;
    // Parsing starts at index 1, skipping the answer's first character just as the status does.
    size_t at = 1;
    // At most four fields are taken; anything after them is ignored, even an over-long field.
    while (fields.size() < kDiscoveryFields && at < reply.size()) {
        while (at < reply.size() && std::isspace(static_cast<unsigned char>(reply[at])))
            ++at;
        size_t end = at;
        while (end < reply.size() && !std::isspace(static_cast<unsigned char>(reply[end])))
            ++end;
        // Trailing white space ends the loop here instead of adding an empty field.
        if (end == at)
            break;
        if (end - at > kReplyFieldMax)
            return false;
        fields.push_back(reply.substr(at, end - at));
        at = end;
    }
    // For "X00 ok Shared 2" the fields are "00", "ok", "Shared" and "2", giving authentication
    // "Shared" and key index "2".
    if (fields.size() > 2)
        *authentication = fields[2];
    if (fields.size() > 3)
        *keyIndex = fields[3];
    return true;
}

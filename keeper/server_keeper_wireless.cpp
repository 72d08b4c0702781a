// The load's last step: whether the device has wireless LAN, and its wireless settings.
#include <cstdlib>
#include <string>
#include <vector>

#include "base/os_result.h"
#include "keeper/device_generation.h"
#include "keeper/device_params.h"
#include "keeper/server_keeper.h"
#include "keeper/value_styles.h"

namespace {

// Reply sizes handed to DeviceParams_Read; the WEP keys and the pre-shared key use their own sizes
// instead of this one.
constexpr uint32_t kTextSize = 128;
constexpr uint32_t kWepKeySize = 27;
constexpr uint32_t kPreSharedKeySize = 65;
constexpr char kCapabilityUrl[] = "/cgi-bin/admin/getparam.cgi?capability_network_wireless";
// A capability reply counts as wireless only when it begins with exactly this text; any other
// value or spelling reads as no wireless.
constexpr char kCapabilityYes[] = "capability_network_wireless='1'";
constexpr char kWirelessGroupUrl[] = "/cgi-bin/admin/getparam.cgi?wireless";

// Whether the model name's sixth character names a wireless model.
bool SixthCharacterSaysWireless(const std::string& modelName) {
    // A name shorter than six characters has no sixth character and never counts as wireless.
    if (modelName.size() < 6)
        return false;
    switch (modelName[5]) {
    case '3':
    case '4':
    case '7':
    case '8':
        return true;
    default:
        return false;
    }
}

} // namespace

// The reply of one getparam request, "" when the device sent nothing. 0 or the library's code.
int32_t CServerKeeper::ReadCommandReply(const char* url, std::string* reply, uint32_t replySize) {
    // The buffer holds one byte more than the size offered to the library, so that byte always
    // stays zero after the reply.
    std::vector<char> buffer(replySize + 1, '\0');
    uint32_t size = replySize;
    const int32_t result = ServerManager_SendCommandReadBlock(manager_, url, 0, buffer.data(), &size, nullptr);
    // A reply larger than the buffer is a reply all the same: its beginning is what counts.
    if (result != SERVER_OK && result != SERVER_MORE_DATA)
        return result;
    // The copy is capped at replySize even when size reports more, so a SERVER_MORE_DATA reply
    // keeps only the part that fit.
    reply->assign(buffer.data(), size < replySize ? size : replySize);
    return SERVER_OK;
}

// Decided by the model name's third character, asking the device where the name does not tell.
int32_t CServerKeeper::DecideWireless(bool* wireless) {
    // A name shorter than three characters yields '\0', which reaches the default case and
    // SERVER_KEEPER_E_NO_WIRELESS_DECISION.
    const char m = modelName_.size() >= 3 ? modelName_[2] : '\0';
    const bool thirdLine = DeviceGeneration_HasProductLinePrefix(modelName_, 2);
    std::string value;
    // A device without the getparam CGI (the legacy families) tells as little as one that answers nothing.
    auto ask = [this](const char* url, std::string* reply) {
        reply->clear();
        const int32_t result = ReadCommandReply(url, reply);
        // A missing CGI leaves the reply empty and reports success, so the caller falls through as
        // if the device had answered nothing.
        return result == SERVER_E_CGI_MISSING ? SERVER_OK : result;
    };
    switch (m) {
    case '2':
        *wireless = false;
        return SERVER_OK;
    case '3': {
        const int32_t result = DeviceParams_Read(manager_, "wireless_ssid", kTextSize, &value);
        // Only the parameter's absence means "no wireless"; any other read failure fails the
        // decision.
        if (result && !DeviceParams_IsMissing(result))
            return OS_FAIL;
        *wireless = result == SERVER_OK;
        return SERVER_OK;
    }
    case '5':
    case '6':
    case '7':
    case '8':
        break;
    default:
        return SERVER_KEEPER_E_NO_WIRELESS_DECISION;
    }
    // The third-line prefix matters only for models '5' and '6', since every other character has
    // already returned. An empty capability reply falls through to the wireless group request.
    if (m == '7' || m == '8' || thirdLine) {
        if (ask(kCapabilityUrl, &value))
            return OS_FAIL;
        if (!value.empty()) {
            *wireless = value.rfind(kCapabilityYes, 0) == 0;
            return SERVER_OK;
        }
    }
    if (ask(kWirelessGroupUrl, &value))
        return OS_FAIL;
    *wireless = !value.empty() || SixthCharacterSaysWireless(modelName_);
    return SERVER_OK;
}

int32_t CServerKeeper::LoadInfoFromServer_Wireless() {
    // The reset comes before the decision, so a failed or non-wireless load leaves wireless false
    // and a default record.
    settings_.wireless = false;
    settings_.wirelessConfig = TWirelessConfig{};
    bool wireless = false;
    int32_t result = DecideWireless(&wireless);
    // A device without wireless returns SERVER_OK here with nothing more read.
    if (result || !wireless)
        return result;
    settings_.wireless = true;
    TWirelessConfig& config = settings_.wirelessConfig;
    std::string value;

    if ((result = DeviceParams_Read(manager_, "wireless_ssid", kTextSize, &config.ssid)))
        return result;

    if ((result = DeviceParams_Read(manager_, "wireless_wlmode", kTextSize, &value)))
        return result;
    // "0"/"Infra" gives mode 1, and "1"/"Adhoc" gives mode 2, which alone reads a channel; any
    // other spelling fails the load.
    if (Text_IsOneOf(value, {"0", "Infra"})) {
        config.mode = 1;
    } else if (Text_IsOneOf(value, {"1", "Adhoc"})) {
        config.mode = 2;
        if ((result = DeviceParams_Read(manager_, "wireless_channel", kTextSize, &value)))
            return result;
        // A channel with no leading digits becomes 0.
        config.channel = static_cast<uint16_t>(std::strtoul(value.c_str(), nullptr, 10));
    } else {
        return OS_FAIL;
    }

    if ((result = DeviceParams_Read(manager_, "wireless_keylength", kTextSize, &value)))
        return result;
    // Remembers whether the device writes the key length with a 'b', so that writes can keep the
    // same spelling.
    config.keyLengthSuffix = value.find('b') != std::string::npos;

    // Only the parameter's absence is recorded here; a present value is read and checked again in
    // LoadWpaSettings.
    result = DeviceParams_Read(manager_, "wireless_algorithm", kTextSize, &value);
    if (DeviceParams_IsMissing(result))
        config.algorithm = kNoAlgorithmSetting;
    else if (result)
        return result;

    if (parameterModel_) {
        // The flag is taken before the result is looked at: a failed read still fails the load.
        result = DeviceParams_Read(manager_, "capability_wireless_encrypt_wpa2", kTextSize, &value);
        config.wpa2Capable = value == "1";
        if (result)
            return result;
    } else {
        result = DeviceParams_Read(manager_, "feature_wpa2", kTextSize, &value);
        if (result && !DeviceParams_IsMissing(result))
            return result;
        config.wpa2Capable = value == "1";
    }

    if ((result = DeviceParams_Read(manager_, "wireless_keyformat", kTextSize, &value)))
        return result;
    // Learns the device's letter case of these words; SetWirelessConfig copies it over any new
    // record.
    config.keyFormatCase = LetterCase_OfAny(value, {"hex", "ascii"});
    if ((result = DeviceParams_Read(manager_, "wireless_authmode", kTextSize, &value)))
        return result;
    config.authenticationCase = LetterCase_OfAny(value, {"open", "shared"});

    if ((result = DeviceParams_Read(manager_, "wireless_encrypt", kTextSize, &value)))
        return result;
    // Records whether encryption is spelt as a word ("NO"/"YES") rather than a digit.
    config.encryptionIsWord = Text_IsOneOf(value, {"NO", "YES"});
    if (Text_IsOneOf(value, {"0", "NO"})) {
        config.encryption = 0;
        return SERVER_OK;
    }
    if (Text_IsOneOf(value, {"1", "YES"})) {
        config.encryption = 1;
        return LoadWepSettings();
    }
    if (value == "2" || value == "3") {
        config.encryption = value == "2" ? 2 : 3;
        return LoadWpaSettings();
    }
    return OS_FAIL;
}

int32_t CServerKeeper::LoadWepSettings() {
    TWirelessConfig& config = settings_.wirelessConfig;
    std::string value;
    int32_t result = DeviceParams_Read(manager_, "wireless_keylength", kTextSize, &value);
    if (result)
        return result;
    // Takes the digits before any 'b', so "128bit" gives 128; a value with no leading digits gives
    // 0.
    config.keyLength = static_cast<int16_t>(std::atoi(value.substr(0, value.find('b')).c_str()));
    if ((result = DeviceParams_Read(manager_, "wireless_keyselect", kTextSize, &value)))
        return result;
    config.defaultKey = static_cast<uint16_t>(std::strtoul(value.c_str(), nullptr, 10));
    if ((result = DeviceParams_Read(manager_, "wireless_keyformat", kTextSize, &value)))
        return result;
    // A format that is neither word leaves keyFormat at the default set by the reset in
    // LoadInfoFromServer_Wireless.
    if (LetterCase_Of(value, "hex") != LetterCase::kUnknown)
        config.keyFormat = 1;
    else if (LetterCase_Of(value, "ascii") != LetterCase::kUnknown)
        config.keyFormat = 2;

    // These firmware keep an ASCII key as hexadecimal text, two digits per character.
    const char c = firmwareVersion_.size() >= 3 ? firmwareVersion_[2] : '\0';
    const bool keysAsHex = config.keyFormat == 2 && (c == '6' || c == '3');
    // Reads wireless_key1 to wireless_key4 into keys[0] to keys[3], decoding each one in place
    // when keysAsHex holds.
    for (int key = 0; key < 4; ++key) {
        const std::string name = "wireless_key" + std::to_string(key + 1);
        if ((result = DeviceParams_Read(manager_, name.c_str(), kWepKeySize, &config.keys[key])))
            return result;
        // A key that does not decode as hexadecimal text fails the whole load.
        if (keysAsHex && !HexText_Decode(config.keys[key], &config.keys[key]))
            return OS_FAIL;
    }

    if ((result = DeviceParams_Read(manager_, "wireless_authmode", kTextSize, &value)))
        return result;
    const struct {
        const char* word;
        uint32_t authentication;
    } kAuthentications[] = {{"open", 1}, {"shared", 2}, {"auto", 3}};
    for (const auto& entry : kAuthentications) {
        const LetterCase letterCase = LetterCase_Of(value, entry.word);
        if (letterCase != LetterCase::kUnknown) {
            config.authentication = entry.authentication;
            config.authenticationCase = letterCase;
            return SERVER_OK;
        }
    }
    // An authentication word outside the three fails the load.
    return OS_FAIL;
}

int32_t CServerKeeper::LoadWpaSettings() {
    TWirelessConfig& config = settings_.wirelessConfig;
    int32_t result =
        DeviceParams_Read(manager_, "wireless_presharedkey", kPreSharedKeySize, &config.preSharedKey);
    if (result)
        return result;
    std::string value;
    result = DeviceParams_Read(manager_, "wireless_algorithm", kTextSize, &value);
    // A device without the algorithm parameter keeps its pre-shared key and loads successfully.
    if (DeviceParams_IsMissing(result)) {
        config.algorithm = kNoAlgorithmSetting;
        return SERVER_OK;
    }
    if (result)
        return result;
    // The comparison is case-sensitive: only "TKIP" and "AES" are accepted, and any other spelling
    // fails the load.
    if (value == "TKIP")
        config.algorithm = 1;
    else if (value == "AES")
        config.algorithm = 2;
    else
        return OS_FAIL;
    return SERVER_OK;
}

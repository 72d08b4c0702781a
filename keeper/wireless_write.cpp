/*
 * Turns a wireless record into the ordered list of parameter writes that puts it on a device.
 * WirelessWrite_Plan writes the SSID and the mode, then PlanEncryption picks the plan for the
 * record's encryption. Each plan maps the record's numeric codes to device words through small
 * switch tables and fails with OS_E_BAD_ARGUMENT for a code without a word. Writes collect in a
 * local list and reach the caller only when every step succeeds. The record's spelling fields
 * choose between word and digit forms and set the letter case.
 */
#include "keeper/wireless_write.h"

#include <cctype>

#include "base/os_result.h"

namespace {

// `word` (lower case) in the device's letter case; a device whose case the load could not tell gets
// lower case, the form parameter devices use.
std::string InCase(const char* word, LetterCase letterCase) {
    // The words passed in are all lower case, so kLower and kUnknown leave them as they are, and
    // kCapitalised raises only index 0: "shared" becomes "Shared".
    std::string text = word;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool upper =
            letterCase == LetterCase::kUpper || (letterCase == LetterCase::kCapitalised && i == 0);
        if (upper)
            text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    }
    return text;
}

// Only codes 1 and 2 have words; any other code gives nullptr, which PlanWep rejects.
const char* KeyFormatWord(uint32_t keyFormat) {
    switch (keyFormat) {
    case 1:
        return "hex";
    case 2:
        return "ascii";
    default:
        return nullptr;
    }
}

// Codes 1 to 3 have words; any other code gives nullptr.
const char* AuthenticationWord(uint32_t authentication) {
    switch (authentication) {
    case 1:
        return "open";
    case 2:
        return "shared";
    case 3:
        return "auto";
    default:
        return nullptr;
    }
}

// The algorithm words are fixed in upper case and are written without InCase.
const char* AlgorithmWord(uint32_t algorithm) {
    switch (algorithm) {
    case 1:
        return "TKIP";
    case 2:
        return "AES";
    default:
        return nullptr;
    }
}

// A WEP record chosen from a site survey has no authentication yet (0): the device's connection test finds
// it and writes it itself, so the record goes without one.
int32_t PlanWep(const TWirelessConfig& config, std::vector<ParamWrite>* writes) {
    const char* keyFormat = KeyFormatWord(config.keyFormat);
    const char* authentication = AuthenticationWord(config.authentication);
    // A missing key-format word always fails, while a missing authentication word is let through
    // only for kWirelessAuthenticationUnknown.
    if (!keyFormat || (!authentication && config.authentication != kWirelessAuthenticationUnknown))
        return OS_E_BAD_ARGUMENT;
    // Encryption on is "YES" or "1" in the device's style, matching the "NO" or "0" that
    // PlanEncryption writes for no encryption.
    writes->push_back({"wireless_encrypt", config.encryptionIsWord ? "YES" : "1"});
    // keyLength 64 gives "64bit" with keyLengthSuffix set and "64" without it.
    writes->push_back(
        {"wireless_keylength", std::to_string(config.keyLength) + (config.keyLengthSuffix ? "bit" : "")});
    writes->push_back({"wireless_keyselect", std::to_string(config.defaultKey)});
    // All four key slots are written, not only the default key.
    for (int key = 0; key < 4; ++key)
        writes->push_back({"wireless_key" + std::to_string(key + 1), config.keys[key]});
    writes->push_back({"wireless_keyformat", InCase(keyFormat, config.keyFormatCase)});
    if (authentication)
        writes->push_back({"wireless_authmode", InCase(authentication, config.authenticationCase)});
    return OS_OK;
}

int32_t PlanWpa(const TWirelessConfig& config, std::vector<ParamWrite>* writes) {
    const char* algorithm = AlgorithmWord(config.algorithm);
    if (!algorithm)
        return OS_E_BAD_ARGUMENT;
    // Only WPA-PSK and WPA2-PSK reach this plan, so WPA-PSK is written as "2" and WPA2-PSK as "3".
    writes->push_back({"wireless_encrypt", config.encryption == kWirelessEncryptionWpaPsk ? "2" : "3"});
    writes->push_back({"wireless_presharedkey", config.preSharedKey});
    writes->push_back({"wireless_algorithm", algorithm});
    return OS_OK;
}

int32_t PlanEncryption(const TWirelessConfig& config, std::vector<ParamWrite>* writes) {
    switch (config.encryption) {
    case kWirelessEncryptionNone:
        writes->push_back({"wireless_encrypt", config.encryptionIsWord ? "NO" : "0"});
        return OS_OK;
    case kWirelessEncryptionWep:
        return PlanWep(config, writes);
    case kWirelessEncryptionWpaPsk:
    case kWirelessEncryptionWpa2Psk:
        return PlanWpa(config, writes);
    default:
        return OS_E_BAD_ARGUMENT;
    }
}

} // namespace

int32_t WirelessWrite_Plan(const TWirelessConfig& config, bool parameterModel,
                           std::vector<ParamWrite>* writes) {
    writes->clear();
    std::vector<ParamWrite> planned;
    planned.push_back({"wireless_ssid", config.ssid});
    // Only ad hoc writes a channel; infrastructure writes no "wireless_channel".
    if (config.mode == kWirelessInfrastructure) {
        // parameterModel selects the words "Infra" and "Adhoc" over the digits "0" and "1".
        planned.push_back({"wireless_wlmode", parameterModel ? "Infra" : "0"});
    } else if (config.mode == kWirelessAdhoc) {
        planned.push_back({"wireless_wlmode", parameterModel ? "Adhoc" : "1"});
        planned.push_back({"wireless_channel", std::to_string(config.channel)});
    } else {
        return OS_E_BAD_ARGUMENT;
    }
    // A failing encryption plan returns before the move, so *writes stays as it was cleared on
    // entry.
    if (int32_t result = PlanEncryption(config, &planned))
        return result;
    *writes = std::move(planned);
    return OS_OK;
}

/*
 * Builds the wireless record for an access point chosen from the site survey. AccessPoint_Choose
 * clears the choice, then fills choice->config in order. It sets the SSID, taken from the survey
 * or asked for when hidden, then the mode and, for ad-hoc networks, the channel. Next come the
 * encryption with its key, and last the algorithm, which depends on the encryption already set.
 * Each question loops until its answer is accepted, and a false from the answers object ends the
 * whole choice with SETUP_E_CANCELLED.
 */
#include "settings/access_point_choice.h"

#include <cctype>
#include <cstring>

#include "base/os_result.h"
#include "settings/text_length.h"
#include "settings/validation_rules.h"

namespace {

constexpr size_t kSsidMaxCharacters = 32;
constexpr size_t kWpaKeyMin = 8;
constexpr size_t kWpaHexKeyLength = 64;

bool Is(const char* word, const char* other) {
    return std::strcmp(word, other) == 0;
}

// Empty text fails. The two predicates below refuse bytes at or above 0x80, as in any multi-byte
// UTF-8 character, before those bytes reach the ctype functions.
bool AllOf(const std::string& text, int (*accepts)(int)) {
    for (unsigned char c : text) {
        if (!accepts(c))
            return false;
    }
    return !text.empty();
}

int IsAsciiAlnum(int c) {
    return c < 0x80 && std::isalnum(c);
}

int IsHexDigit(int c) {
    return c < 0x80 && std::isxdigit(c);
}

// Asks for a hidden network's name until one fits and passes the SSID rule.
int32_t AskHiddenName(IAccessPointAnswers& answers, IUserPrompter& prompter, AccessPointChoice* choice) {
    // A name that is empty or too long shows the length message and is asked again. The loop ends
    // only on an accepted name or a cancel.
    for (;;) {
        std::string ssid;
        if (!answers.AskHiddenSsid(&ssid))
            return SETUP_E_CANCELLED;
        const size_t characters = Utf8_CharacterCount(ssid);
        if (characters == 0 || characters > kSsidMaxCharacters) {
            prompter.Show(
                PromptError(access_point_texts::kSsidLengthCaption, access_point_texts::kSsidLengthMessage));
            continue;
        }
        // A name the rule refuses is asked again without a word; the rule's own message comes on Next.
        choice->ssidAcceptable = InputRule_Ssid(ssid);
        if (!choice->ssidAcceptable)
            continue;
        choice->ssid = ssid;
        choice->config.ssid = ssid;
        return OS_OK;
    }
}

int32_t AskChannel(IAccessPointAnswers& answers, uint32_t* channel) {
    // A channel outside kAdhocChannelFirst to kAdhocChannelLast is asked again without a message.
    for (;;) {
        if (!answers.AskAdhocChannel(channel))
            return SETUP_E_CANCELLED;
        if (*channel >= access_point_texts::kAdhocChannelFirst &&
            *channel <= access_point_texts::kAdhocChannelLast)
            return OS_OK;
    }
}

int32_t AskWepKey(IAccessPointAnswers& answers, IUserPrompter& prompter, TWirelessConfig* config) {
    // AccessPoint_CheckWepKey has already shown its message for each refused key, so the loop just
    // asks again.
    for (;;) {
        std::string key;
        if (!answers.AskWepKey(&key))
            return SETUP_E_CANCELLED;
        if (AccessPoint_CheckWepKey(key, prompter, config) == OS_OK)
            return OS_OK;
    }
}

int32_t AskWpaKey(IAccessPointAnswers& answers, TWirelessConfig* config) {
    // A refused WPA key is asked again with no message.
    for (;;) {
        std::string key;
        if (!answers.AskWpaKey(&key))
            return SETUP_E_CANCELLED;
        if (AccessPoint_CheckWpaKey(key, config) == OS_OK)
            return OS_OK;
    }
}

// The encryption, its key and the test code's first character, by the list's encryption word.
int32_t ChooseEncryption(const char* word, bool wpa2Capable, IAccessPointAnswers& answers,
                         IUserPrompter& prompter, TWirelessConfig* config) {
    const bool wpa1 = Is(word, survey_texts::kWpa1);
    const bool wpa2Auto = Is(word, survey_texts::kWpa2Auto);
    const bool wpa2 = Is(word, survey_texts::kWpa2);
    // This is checked before anything is written, so the record gets no encryption when the device
    // cannot use a WPA2-only network.
    if (wpa2 && !wpa2Capable) {
        prompter.Show(PromptError(access_point_texts::kNoWpa2Caption, access_point_texts::kNoWpa2Message));
        return SETUP_E_CANCELLED;
    }
    // Any word other than the three WPA words and WEP means no encryption, and the test code stays
    // as the survey gave it.
    if (!wpa1 && !wpa2Auto && !wpa2) {
        if (!Is(word, survey_texts::kWep)) {
            config->encryption = kWirelessEncryptionNone;
            return OS_OK;
        }
        config->encryption = kWirelessEncryptionWep;
        return AskWepKey(answers, prompter, config);
    }
    const bool useWpa2 = wpa2Capable && (wpa2Auto || wpa2);
    config->encryption = useWpa2 ? kWirelessEncryptionWpa2Psk : kWirelessEncryptionWpaPsk;
    // resize pads a short code with '0' or cuts a long one to two characters, so ChooseAlgorithm
    // can write the second character. WPA1 always gives '1' here, as does WPA2 Auto on a device
    // without WPA2.
    config->testEncryptionCode.resize(2, '0');
    config->testEncryptionCode[0] = useWpa2 ? '2' : '1';
    return AskWpaKey(answers, config);
}

// The algorithm by the list's algorithm word; with both or none said, the one of the encryption, which the
// test code's second character then names.
void ChooseAlgorithm(const char* word, TWirelessConfig* config) {
    // A TKIP or AES word overrides the default. The second code character is written only in the
    // WPA branch, where ChooseEncryption has already made the code two characters long. With WEP
    // or no encryption and no matching word, the algorithm stays as the cleared record had it.
    if (Is(word, survey_texts::kTkip)) {
        config->algorithm = kWirelessAlgorithmTkip;
    } else if (Is(word, survey_texts::kAes)) {
        config->algorithm = kWirelessAlgorithmAes;
    } else if (config->encryption == kWirelessEncryptionWpa2Psk ||
               config->encryption == kWirelessEncryptionWpaPsk) {
        const bool aes = config->encryption == kWirelessEncryptionWpa2Psk;
        config->algorithm = aes ? kWirelessAlgorithmAes : kWirelessAlgorithmTkip;
        config->testEncryptionCode[1] = aes ? '2' : '1';
    }
}

} // namespace

int32_t AccessPoint_Choose(const SurveyAccessPoint& accessPoint, bool wpa2Capable,
                           IAccessPointAnswers& answers, IUserPrompter& prompter, AccessPointChoice* choice) {
    *choice = AccessPointChoice{};
    // The choice was reset just above, so a cancel leaves nothing from an earlier call.
    TWirelessConfig& config = choice->config;
    config.testEncryptionCode = accessPoint.encryptionCode;

    // An empty SSID in the survey marks a hidden network.
    if (accessPoint.ssid.empty()) {
        if (const int32_t result = AskHiddenName(answers, prompter, choice))
            return result;
    } else {
        choice->ssid = accessPoint.ssid;
        choice->ssidAcceptable = InputRule_Ssid(accessPoint.ssid);
        // A survey name that breaks the rule stops here with ssid kept and ssidAcceptable clear,
        // before config.ssid, the mode or the encryption are set.
        if (!choice->ssidAcceptable)
            return OS_FAIL;
        config.ssid = accessPoint.ssid;
    }

    if (accessPoint.adhoc) {
        config.mode = kWirelessAdhoc;
        uint32_t channel = 0;
        if (const int32_t result = AskChannel(answers, &channel))
            return result;
        // The cast keeps the value whole, as AskChannel returns only values from 1 to 11.
        config.channel = static_cast<uint16_t>(channel);
    } else {
        config.mode = kWirelessInfrastructure;
    }

    config.wpa2Capable = wpa2Capable;
    // The encryption must be chosen first, because ChooseAlgorithm reads config.encryption to pick
    // its default.
    if (const int32_t result =
            ChooseEncryption(SiteSurvey_EncryptionWord(accessPoint), wpa2Capable, answers, prompter, &config))
        return result;
    ChooseAlgorithm(SiteSurvey_AlgorithmWord(accessPoint), &config);
    return OS_OK;
}

int32_t AccessPoint_CheckWepKey(const std::string& key, IUserPrompter& prompter, TWirelessConfig* config) {
    const size_t length = Utf8_CharacterCount(key);
    // The length is counted in characters, not bytes. A key of multi-byte characters can pass this
    // count but then fails the ASCII check.
    if (length != 5 && length != 10 && length != 13 && length != 26) {
        prompter.Show(
            PromptError(access_point_texts::kWepLengthCaption, access_point_texts::kWepLengthMessage));
        return OS_FAIL;
    }
    if (!AllOf(key, IsAsciiAlnum)) {
        prompter.Show(
            PromptError(access_point_texts::kWepFormatCaption, access_point_texts::kWepFormatMessage));
        return OS_FAIL;
    }
    // Only key slot 1 is set and made the default, and a refused key changes nothing in the
    // record.
    config->defaultKey = 1;
    config->keys[0] = key;
    // 5 and 13 characters are ASCII keys, 10 and 26 hexadecimal ones, of 64 and 128 bits.
    config->keyFormat = length == 5 || length == 13 ? kWirelessKeyFormatAscii : kWirelessKeyFormatHex;
    config->keyLength = length <= 10 ? 64 : 128;
    return OS_OK;
}

int32_t AccessPoint_CheckWpaKey(const std::string& key, TWirelessConfig* config) {
    // Counts bytes rather than characters. Exactly 64 bytes must all be hex digits, while 8 to 63
    // bytes must be ASCII letters and digits, so a 64-character key containing a 'g' fails.
    const bool fits = key.size() >= kWpaKeyMin && key.size() <= kWpaHexKeyLength;
    const bool acceptable =
        key.size() == kWpaHexKeyLength ? AllOf(key, IsHexDigit) : AllOf(key, IsAsciiAlnum);
    if (!fits || !acceptable)
        return OS_FAIL;
    // The key is stored only once it has been accepted.
    config->preSharedKey = key;
    return OS_OK;
}

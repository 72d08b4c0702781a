// The device's site survey (CServerKeeper::SiteSurvey) read into the list the wireless page shows: one
// access point per line of the answer, its fields at fixed character positions. GUI-free: the wizard's
// list and setrova-cli wifi survey both show what this reads.
#ifndef SETROVA_SETTINGS_SITE_SURVEY_H
#define SETROVA_SETTINGS_SITE_SURVEY_H

#include <string>
#include <vector>

#include "prompt/user_prompt.h" // N_()

// One access point of the survey, its texts as the device wrote them.
struct SurveyAccessPoint {
    std::string number;         // the device's line number, 2 characters
    bool adhoc = false;         // mode "1"; "0" is infrastructure
    std::string ssid;           // empty for a hidden network; never more than 32 bytes
    std::string bssid;          // 17 characters
    std::string channel;        // 2 characters
    std::string encryptionCode; // 2 characters: the encryption (below) and the algorithm
    std::string signal;         // 2 characters, a percentage
};

// Every usable line of a survey answer, in the order the list shows them: the last line first. Lines are
// separated by LF and empty ones skipped; a field running past the end of its line is cut short. A line is
// left out when its mode (character 4) is neither "0" nor "1", and when its SSID length (characters 39-40,
// 0 when no number) exceeds 32: such a name cannot be a network's, and it is never cut to fit.
std::vector<SurveyAccessPoint> SiteSurvey_Read(const std::string& answer);

// The list's words for an access point, untranslated (marked for the catalogue: the wizard shows the
// translations of "Infrastructure", "Ad-Hoc", "WEP", "TKIP" and "AES").
// The encryption, by the code's first character: "1" "WPA1", "2" "WPA2", "3" "WPA2 Auto", "4" "WEP", "0"
// "-", anything else "".
const char* SiteSurvey_EncryptionWord(const SurveyAccessPoint& accessPoint);
// The algorithm, by its second character: "1" "TKIP", "2" "AES", "3" "TKIP/AES", anything else "".
const char* SiteSurvey_AlgorithmWord(const SurveyAccessPoint& accessPoint);
// "Infrastructure" or "Ad-Hoc".
const char* SiteSurvey_ModeWord(const SurveyAccessPoint& accessPoint);

namespace survey_texts {
constexpr const char* kWpa1 = "WPA1";
constexpr const char* kWpa2 = "WPA2";
constexpr const char* kWpa2Auto = "WPA2 Auto";
constexpr const char* kWep = N_("WEP");
constexpr const char* kNoEncryption = "-";
constexpr const char* kTkip = N_("TKIP");
constexpr const char* kAes = N_("AES");
constexpr const char* kTkipAes = "TKIP/AES";
} // namespace survey_texts

#endif

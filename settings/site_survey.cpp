/*
 * Parses the device's survey text line by line into SurveyAccessPoint records by fixed character
 * positions, rejecting lines whose mode or SSID length does not fit, and maps the two-character
 * encryption code and the mode to the words the list shows. SiteSurvey_Read does the splitting and
 * ordering, and the word functions each look at one finished record.
 */
#include "settings/site_survey.h"

#include <algorithm>
#include <cctype>

#include "settings/setting_texts.h"

namespace {

// 6 + 32 = 38, so the longest accepted name ends before the length field at 39 and never runs into
// it.
constexpr size_t kSsidMax = 32;

struct Field {
    size_t start;
    size_t length;
};
// Zero-based positions and widths within one line; the SSID has no fixed width because the line's
// own length field gives it.
constexpr Field kNumber = {0, 2};
constexpr Field kMode = {4, 1};
constexpr size_t kSsidStart = 6;
constexpr Field kSsidLength = {39, 2};
constexpr Field kBssid = {42, 17};
constexpr Field kChannel = {60, 2};
constexpr Field kEncryptionCode = {63, 2};
constexpr Field kSignal = {66, 2};

std::string Cut(const std::string& line, Field field) {
    // A field starting past the end gives an empty text; one running past the end is cut short by
    // substr.
    return field.start < line.size() ? line.substr(field.start, field.length) : std::string();
}

// The decimal number a text begins with (after blanks), 0 when it begins with none.
size_t LeadingNumber(const std::string& text) {
    // Example: " 7" gives 7 and "12" gives 12, while "x1" and "" give 0, so a length field without
    // a number yields an empty SSID.
    size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    size_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
        value = value * 10 + static_cast<size_t>(text[at] - '0');
    return value;
}

bool ReadLine(const std::string& line, SurveyAccessPoint* accessPoint) {
    const std::string mode = Cut(line, kMode);
    // Checked before anything is filled in, so a rejected line writes nothing.
    if (mode != "0" && mode != "1")
        return false;
    const size_t ssidLength = LeadingNumber(Cut(line, kSsidLength));
    if (ssidLength > kSsidMax)
        return false;
    accessPoint->number = Cut(line, kNumber);
    accessPoint->adhoc = mode == "1";
    accessPoint->ssid = Cut(line, {kSsidStart, ssidLength});
    accessPoint->bssid = Cut(line, kBssid);
    accessPoint->channel = Cut(line, kChannel);
    accessPoint->encryptionCode = Cut(line, kEncryptionCode);
    accessPoint->signal = Cut(line, kSignal);
    return true;
}

char CodeCharacter(const SurveyAccessPoint& accessPoint, size_t index) {
    // A code shorter than the index reads as '\0', which both word functions map to "".
    return index < accessPoint.encryptionCode.size() ? accessPoint.encryptionCode[index] : '\0';
}

} // namespace

std::vector<SurveyAccessPoint> SiteSurvey_Read(const std::string& answer) {
    std::vector<SurveyAccessPoint> list;
    size_t start = 0;
    // The comparison is <= so that the text after the last LF is read too; a trailing LF gives an
    // empty piece that is skipped before start passes the end, and an empty answer gives an empty
    // list.
    while (start <= answer.size()) {
        size_t end = answer.find('\n', start);
        if (end == std::string::npos)
            end = answer.size();
        SurveyAccessPoint accessPoint;
        if (end > start && ReadLine(answer.substr(start, end - start), &accessPoint))
            list.push_back(accessPoint);
        start = end + 1;
    }
    // The list shows the device's last line first.
    std::reverse(list.begin(), list.end());
    return list;
}

const char* SiteSurvey_EncryptionWord(const SurveyAccessPoint& accessPoint) {
    switch (CodeCharacter(accessPoint, 0)) {
    case '1':
        return survey_texts::kWpa1;
    case '2':
        return survey_texts::kWpa2;
    case '3':
        return survey_texts::kWpa2Auto;
    case '4':
        return survey_texts::kWep;
    case '0':
        return survey_texts::kNoEncryption;
    default:
        return "";
    }
}

const char* SiteSurvey_AlgorithmWord(const SurveyAccessPoint& accessPoint) {
    switch (CodeCharacter(accessPoint, 1)) {
    case '1':
        return survey_texts::kTkip;
    case '2':
        return survey_texts::kAes;
    case '3':
        return survey_texts::kTkipAes;
    default:
        return "";
    }
}

const char* SiteSurvey_ModeWord(const SurveyAccessPoint& accessPoint) {
    return accessPoint.adhoc ? setting_texts::kAdHoc : setting_texts::kInfrastructure;
}

/*
 * Simulates a device's wireless CGIs: a site survey, a connection test, and a channel range.
 * ApplyWirelessWord fills a WirelessSimConfig from device-line keys, and ParseAccessPointFile
 * turns each non-empty line of an access-point file into a SimAccessPoint through
 * ApplyAccessPointWord. WirelessSim::Load stores the config and reads that file; Serves decides
 * which paths the device has; Answer dispatches by path. A test start computes its outcome at once
 * from the request and the access points and stores it; later result reads return "testing" a
 * configured number of times and then that stored outcome, so a start must come before the result
 * reads give anything.
 */
#include "lab/devsim/wireless_sim.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "lab/devsim/param_list.h"

namespace devsim {
namespace {

constexpr char kSurveyCgi[] = "/cgi-bin/admin/sitesurvey.cgi";
constexpr char kTestStartCgi[] = "/cgi-bin/admin/wlconn_test_start.cgi";
constexpr char kTestResultCgi[] = "/cgi-bin/admin/wlconn_test_getresult.cgi";
constexpr char kChannelCgi[] = "/cgi-bin/admin/wlan_ch.cgi";
// The longest SSID an access-point file may give.
constexpr size_t kSsidMax = 32;
// Upper bound for wlan-test-reads=.
constexpr unsigned kMaxTestReads = 1000;

// At most nine digits keeps std::stoul within an unsigned long, so it cannot throw; "" or "-1" is
// refused before conversion, and "150" with max 99 is refused after it.
bool ParseUnsigned(const std::string& text, unsigned max, unsigned* out) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long value = std::stoul(text);
    if (value > max)
        return false;
    *out = static_cast<unsigned>(value);
    return true;
}

// Splits at the first '=': "ssid=My%20Net" sets ssid "My Net". A word without '=' has an empty
// value, which only "hidden" accepts (it ignores the value). Fields are assigned before
// validation, but any false return makes ParseAccessPointFile reject the whole file.
bool ApplyAccessPointWord(const std::string& word, SimAccessPoint* ap, std::string* reason) {
    const size_t equals = word.find('=');
    const std::string key = word.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : PercentDecode(word.substr(equals + 1));
    bool ok = true;
    if (key == "ssid") {
        ap->ssid = value;
        ok = value.size() <= kSsidMax;
    } else if (key == "bssid") {
        ap->bssid = value;
        ok = value.size() == 17;
    } else if (key == "channel") {
        ok = ParseUnsigned(value, 99, &ap->channel);
    } else if (key == "security") {
        ap->security = value;
        ok = value.size() == 2;
    } else if (key == "signal") {
        ok = ParseUnsigned(value, 99, &ap->signal);
    } else if (key == "key") {
        ap->key = value;
    } else if (key == "mode") {
        ok = value.size() == 1;
        // An invalid mode is stored as '0', but the word still fails.
        ap->mode = ok ? value[0] : '0';
    } else if (key == "hidden") {
        ap->hidden = true;
    } else if (key == "auth") {
        ap->auth = value;
        ok = value == "Open" || value == "Shared";
    } else if (key == "keyindex") {
        // Key indexes run from 1 to 4; "keyindex=0" parses but is refused.
        ok = ParseUnsigned(value, 4, &ap->keyIndex) && ap->keyIndex > 0;
    } else {
        *reason = "unknown key '" + key + "'";
        return false;
    }
    if (!ok)
        *reason = "bad value in '" + word + "'";
    return ok;
}

// The text of a quoted value, backslash escapes undone; an unquoted value as it is.
std::string Unquoted(const std::string& value) {
    // Example: "a\"b" in quotes gives a"b; a backslash just before the closing quote is kept as a
    // character, and a value without both quotes comes back unchanged.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return value;
    std::string text;
    for (size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == '\\' && i + 2 < value.size())
            ++i;
        text += value[i];
    }
    return text;
}

// A WEP key as lower-case hexadecimal digits: an ASCII key (5 or 13 characters) two digits per character.
std::string WepHex(const std::string& key) {
    std::string hex;
    // Example: the 5-character key "abcde" becomes "6162636465"; any other length is taken as hex
    // already and only lower-cased, so "ABCDEF0123" matches "abcdef0123".
    if (key.size() == 5 || key.size() == 13) {
        for (unsigned char c : key) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02x", c);
            hex += digits;
        }
        return hex;
    }
    for (char c : key)
        hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hex;
}

// Whether the test's EZ_Encrypt code can join a network of this survey code: WPA-PSK ("1x") joins WPA1 and
// WPA2 Auto networks, WPA2-PSK ("2x") WPA2 and WPA2 Auto ones; WEP and none only their own kind.
bool EncryptionFits(const std::string& sent, const std::string& network) {
    // The network code's first character is the encryption; "3" is the Auto kind that both "1" and
    // "2" may join.
    if (sent.empty() || network.empty())
        return false;
    switch (sent[0]) {
    case '1':
        return network[0] == '1' || network[0] == '3';
    case '2':
        return network[0] == '2' || network[0] == '3';
    default:
        return sent[0] == network[0];
    }
}

// Returns the rest of the first line that starts with "name=", or "" when no line does; lines are
// split at '\n' only.
std::string FieldOf(const std::string& request, const std::string& name) {
    std::istringstream lines(request);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, name.size() + 1, name + "=") == 0)
            return line.substr(name.size() + 1);
    }
    return "";
}

} // namespace

bool ApplyWirelessWord(const std::string& key, const std::string& value, const std::string& baseDir,
                       WirelessSimConfig* config, bool* handled) {
    *handled = true;
    if (key == "aps") {
        // A relative path such as "aps.txt" with baseDir "/lab/dev" becomes "/lab/dev/aps.txt"; an
        // empty value is stored but reported as bad.
        config->accessPointsPath =
            value.empty() || value[0] == '/' || baseDir.empty() ? value : baseDir + "/" + value;
        return !value.empty();
    }
    if (key == "channels") {
        // "1-13" gives begin "1" and end "13". channelCgi is set even when the value is then
        // reported bad, for example "13" with no dash.
        const size_t dash = value.find('-');
        config->channelCgi = true;
        config->channelBegin = value.substr(0, dash);
        config->channelEnd = dash == std::string::npos ? "" : value.substr(dash + 1);
        return dash != std::string::npos && value.find_first_not_of("0123456789-") == std::string::npos;
    }
    if (key == "wlan-test-reads")
        return ParseUnsigned(value, kMaxTestReads, &config->resultReadsTesting);
    *handled = false;
    return false;
}

bool ParseAccessPointFile(const std::string& text, std::vector<SimAccessPoint>* accessPoints,
                          std::string* error) {
    // Line numbers count every line, blank and comment lines included, so an error points to the
    // file's own numbering.
    std::istringstream lines(text);
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        // Everything from the first '#' is dropped, so a line that holds only a comment yields no
        // access point.
        std::istringstream words(line.substr(0, line.find('#')));
        SimAccessPoint ap;
        bool any = false;
        std::string reason;
        for (std::string word; words >> word;) {
            any = true;
            if (!ApplyAccessPointWord(word, &ap, &reason)) {
                *error = "line " + std::to_string(lineNumber) + ": " + reason;
                return false;
            }
        }
        // Access points are appended, so the caller's vector keeps what it held, and a failure
        // leaves the lines before the bad one appended.
        if (any)
            accessPoints->push_back(ap);
    }
    return true;
}

bool WirelessSim::Load(const WirelessSimConfig& config, std::string* error) {
    // The config is kept even when reading fails; the test state (started flag, read count, stored
    // outcome) is left as it was.
    config_ = config;
    accessPoints_.clear();
    if (config.accessPointsPath.empty())
        return true;
    std::ifstream file(config.accessPointsPath, std::ios::binary);
    if (!file) {
        *error = "cannot read " + config.accessPointsPath;
        return false;
    }
    std::ostringstream text;
    // Read whole, in binary, so line handling stays with ParseAccessPointFile.
    text << file.rdbuf();
    if (!ParseAccessPointFile(text.str(), &accessPoints_, error)) {
        *error = config.accessPointsPath + ": " + *error;
        return false;
    }
    return true;
}

bool WirelessSim::Serves(const std::string& path) const {
    // Survey and the test CGIs require an access-point file to be configured, even one that lists
    // none; the channel CGI requires channels=.
    const bool accessPoints = !config_.accessPointsPath.empty();
    return (accessPoints && (path == kSurveyCgi || path == kTestStartCgi || path == kTestResultCgi)) ||
           (config_.channelCgi && path == kChannelCgi);
}

std::string WirelessSim::Answer(const std::string& path, const std::string& data,
                                std::vector<std::string>* events) {
    // Any path other than the three named here is answered as the result CGI.
    if (path == kSurveyCgi)
        return Survey();
    if (path == kChannelCgi)
        return "wlan_beginchannel=" + config_.channelBegin + "\r\nwlan_endchannel=" + config_.channelEnd +
               "\r\n";
    if (path == kTestStartCgi) {
        // A new start resets the read count, so each test begins its "testing" answers again.
        testStarted_ = true;
        resultReads_ = 0;
        outcome_ = Outcome(data);
        events->push_back("wlan-test-start");
        return "OK\r\n";
    }
    // The result: nothing before a test, then "testing" for the configured reads, then the outcome.
    if (!testStarted_)
        return "";
    // With resultReadsTesting 1, the first read after a start is "testing" and every later read is
    // the outcome; with 0, the outcome comes at once.
    return resultReads_++ < config_.resultReadsTesting ? "'02' testing\r\n" : outcome_;
}

// One line per access point, each field at its column: number 0, mode 4, SSID 6, its length 39, BSSID 42,
// channel 60, security code 63, signal 66.
std::string WirelessSim::Survey() const {
    std::string answer;
    unsigned number = 0;
    for (const SimAccessPoint& ap : accessPoints_) {
        // A hidden access point is listed with an empty name and length 00, but Outcome still
        // finds it by its ssid.
        const std::string ssid = ap.hidden ? "" : ap.ssid;
        char line[96];
        std::snprintf(line, sizeof line, "%2u  %c %-32s %02zu %-17s %2u %-2s %2u", ++number, ap.mode,
                      ssid.c_str(), ssid.size(), ap.bssid.c_str(), ap.channel, ap.security.c_str(),
                      ap.signal);
        answer += line;
        answer += "\n";
    }
    return answer;
}

// The answer the test ends with: "00" joined, "01" wrong key, "03" no such network, "04" a network of
// another kind. A WEP join also names the authentication and key index that worked.
std::string WirelessSim::Outcome(const std::string& request) const {
    // Checks run in order (no such SSID, then network type and encryption, then key), so a wrong
    // key on a network of the wrong kind reports '04'. The first access point with the requested
    // SSID decides.
    const std::string ssid = Unquoted(FieldOf(request, "EZ_SSID"));
    const auto ap = std::find_if(accessPoints_.begin(), accessPoints_.end(),
                                 [&ssid](const SimAccessPoint& candidate) { return candidate.ssid == ssid; });
    if (ap == accessPoints_.end())
        return "'03' no-network\r\n";
    const std::string type = FieldOf(request, "EZ_NetworkType");
    // An access point whose mode is neither '0' nor '1' never fits either type.
    const bool typeFits = (type == "Infra" && ap->mode == '0') || (type == "Adhoc" && ap->mode == '1');
    if (!typeFits || !EncryptionFits(FieldOf(request, "EZ_Encrypt"), ap->security))
        return "'04' wrong-security\r\n";
    const std::string key = Unquoted(FieldOf(request, "EZ_Key"));
    // security is never empty here: parsing requires two characters, and the default is "00".
    const bool wep = ap->security[0] == '4';
    // WEP keys are compared as hex, so an ASCII key and its hex spelling both join.
    const bool keyFits = wep ? WepHex(key) == WepHex(ap->key) : key == ap->key;
    if (!keyFits)
        return "'01' wrong-key\r\n";
    if (!wep)
        return "'00' " + ap->bssid + "\r\n";
    return "'00' " + ap->bssid + "\n" + ap->auth + " " + std::to_string(ap->keyIndex) + "\r\n";
}

} // namespace devsim

/*
 * Collects the options that share one prefix into the answers later handed to the access-point
 * choice, and finds the named network in a survey list. TakeOption recognizes the prefix plus one
 * of five words and consumes the following value. Keys go to TakeKey, which reads a file or, once
 * claimed, standard input.
 */
#include "cli/wifi_network_options.h"

#include <strings.h>

#include "cli/device_session.h"
#include "cli/whole_number.h"

CWifiNetworkOptions::~CWifiNetworkOptions() {
    if (answers_.key)
        answers_.key->assign(answers_.key->size(), '\0');
}

int CWifiNetworkOptions::TakeOption(int argc, char** argv, int* index, const std::function<bool()>& claimStdin,
                                    std::string* error) {
    const std::string name = argv[*index];
    // rfind at position 0 tests for the prefix; with prefix --wifi-, the option --wifi-channel
    // gives the word channel, while --ssid returns 0 so the caller can try its other options.
    if (name.rfind(prefix_, 0) != 0)
        return 0;
    const std::string word = name.substr(prefix_.size());
    if (word != "ssid" && word != "bssid" && word != "key-file" && word != "key" && word != "channel")
        return 0;
    if (*index + 1 >= argc) {
        *error = name + " needs a value";
        return -1;
    }
    // Set before the value is checked, so an option that then fails still counts as given.
    if (firstGiven_.empty())
        firstGiven_ = name;
    const char* value = argv[++*index];
    if (word == "ssid") {
        answers_.ssid = value;
        ssidGiven_ = true;
    } else if (word == "bssid") {
        bssid_ = value;
    } else if (word == "channel") {
        // The range is the choice's to check (access_point_texts::kAdhocChannelLast), as for a typed number.
        uint32_t channel = 0;
        // Only a 16-bit bound is enforced here; 12 passes and is left for the choice to refuse,
        // while 70000 fails now.
        if (!ParseWholeNumber(value, 0, 0xFFFF, &channel)) {
            *error = name + " takes a number of 1 to 11";
            return -1;
        }
        answers_.channel = channel;
    } else {
        return TakeKey(name, value, claimStdin, error);
    }
    return 1;
}

int CWifiNetworkOptions::TakeKey(const std::string& name, const char* value, const std::function<bool()>& claimStdin,
                                 std::string* error) {
    std::string key;
    bool read = false;
    if (name == prefix_ + "key-file")
        read = ReadSecretFile(name.c_str(), value, &key, error);
    else if (std::string(value) != "-")
        *error = name + " takes only - (standard input); use " + prefix_ + "key-file for a file";
    else if (!claimStdin())
        *error = "standard input gives one secret only; use " + prefix_ + "key-file FILE for the key";
    else
        read = ReadSecretFromStdin(name.c_str(), "Network key: ", &key, error);
    if (read)
        answers_.key = key;
    // This local copy is zeroed whether or not the read succeeded.
    key.assign(key.size(), '\0');
    return read ? 1 : -1;
}

const SurveyAccessPoint* CWifiNetworkOptions::Find(const std::vector<SurveyAccessPoint>& list) const {
    for (const SurveyAccessPoint& ap : list) {
        const bool match =
            bssid_.empty() ? ap.ssid == answers_.ssid : strcasecmp(ap.bssid.c_str(), bssid_.c_str()) == 0;
        if (match)
            return &ap;
    }
    return nullptr;
}

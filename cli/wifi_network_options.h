// The options that name a wireless network of the device's site survey and answer the questions of choosing
// it: its SSID or BSSID, its key (from a file or standard input, never from the command line) and an ad-hoc
// channel. setrova-cli wifi test takes them as --ssid, --bssid, --key-file, --key and --channel; setup
// --smart as --wifi-ssid, --wifi-bssid, --wifi-key-file, --wifi-key and --wifi-channel.
#ifndef SETROVA_CLI_WIFI_NETWORK_OPTIONS_H
#define SETROVA_CLI_WIFI_NETWORK_OPTIONS_H

#include <functional>
#include <string>
#include <vector>

#include "cli/wifi_answers.h"
#include "settings/site_survey.h"

class CWifiNetworkOptions {
  public:
    // `prefix` starts every option's name ("--" or "--wifi-").
    explicit CWifiNetworkOptions(std::string prefix) : prefix_(std::move(prefix)) {}
    // The key is wiped from memory.
    ~CWifiNetworkOptions();
    CWifiNetworkOptions(const CWifiNetworkOptions&) = delete;
    CWifiNetworkOptions& operator=(const CWifiNetworkOptions&) = delete;

    // The option at argv[*index], as a KeeperOwnOption: 1 when taken, 0 when it is none of them, -1 with
    // *error. The key of "<prefix>key -" is read from standard input at once, when `claimStdin` says that
    // nothing else has taken it.
    int TakeOption(int argc, char** argv, int* index, const std::function<bool()>& claimStdin, std::string* error);

    // The first of these options seen ("" when none): they name a network.
    const std::string& firstGiven() const { return firstGiven_; }
    bool named() const { return ssidGiven_ || !bssid_.empty(); }
    // The network as the options name it, for messages: its BSSID when given, else its SSID.
    const std::string& Name() const { return bssid_.empty() ? answers_.ssid : bssid_; }
    // The network the options name in a survey: by BSSID when given, else the first listed with the SSID;
    // null when none.
    const SurveyAccessPoint* Find(const std::vector<SurveyAccessPoint>& list) const;
    const WifiTestAnswers& answers() const { return answers_; }
    const std::string& prefix() const { return prefix_; }

  private:
    int TakeKey(const std::string& name, const char* value, const std::function<bool()>& claimStdin,
                std::string* error);

    std::string prefix_;
    std::string firstGiven_;
    bool ssidGiven_ = false;
    std::string bssid_;
    WifiTestAnswers answers_;
};

#endif

// The wireless side of a simulated device: the access points around it, which decide its site survey and
// whether its connection test joins a network, its channel CGI. Written from the protocol description
// alone, like the rest of the simulator.
#ifndef SETROVA_LAB_DEVSIM_WIRELESS_SIM_H
#define SETROVA_LAB_DEVSIM_WIRELESS_SIM_H

#include <string>
#include <vector>

namespace devsim {

// One access point of an access-point file (see lab/README.md).
struct SimAccessPoint {
    std::string ssid;
    std::string bssid = "00:00:00:00:00:00";
    unsigned channel = 1;
    std::string security = "00"; // the survey's two-character code: encryption, algorithm
    unsigned signal = 50;
    std::string key;           // the key that joins: WPA passphrase, or the WEP key as ASCII or hex digits
    char mode = '0';           // as the survey writes it: '0' infrastructure, '1' ad-hoc, or any other
    bool hidden = false;       // the survey shows no name
    std::string auth = "Open"; // WEP: the authentication the device finds ("Open", "Shared")
    unsigned keyIndex = 1;     // WEP: the key index the device finds
};

struct WirelessSimConfig {
    std::string accessPointsPath; // aps=; empty: no survey and no connection test (404)
    bool channelCgi = false;      // channels=BEGIN-END
    std::string channelBegin, channelEnd;
    unsigned resultReadsTesting = 1; // wlan-test-reads=: result reads answered "testing" first
};

// The wireless keys of a device line (aps=, channels=, wlan-test-reads=). `handled` false for another key;
// false with `handled` set for a bad value. Relative paths are taken from `baseDir`.
bool ApplyWirelessWord(const std::string& key, const std::string& value, const std::string& baseDir,
                       WirelessSimConfig* config, bool* handled);

// Parses an access-point file: one access point per line as blank-separated key=value words, values
// %XX-decoded; # starts a comment. False with "line N: reason".
bool ParseAccessPointFile(const std::string& text, std::vector<SimAccessPoint>* accessPoints,
                          std::string* error);

class WirelessSim {
  public:
    // Reads the access-point file when the config names one. False with a reason.
    bool Load(const WirelessSimConfig& config, std::string* error);

    // Whether the device has this wireless CGI.
    bool Serves(const std::string& path) const;
    // The answer of a wireless CGI; `data` is the query or body. A connection-test start adds the event
    // "wlan-test-start" to `events`.
    std::string Answer(const std::string& path, const std::string& data, std::vector<std::string>* events);

  private:
    std::string Survey() const;
    std::string Outcome(const std::string& request) const;

    WirelessSimConfig config_;
    std::vector<SimAccessPoint> accessPoints_;
    bool testStarted_ = false;
    std::string outcome_;
    unsigned resultReads_ = 0;
};

} // namespace devsim

#endif

// A simulated parameter-API device as the HTTP device file describes it (see lab/README.md).
#ifndef SETROVA_LAB_DEVSIM_HTTP_DEVICE_CONFIG_H
#define SETROVA_LAB_DEVSIM_HTTP_DEVICE_CONFIG_H

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "lab/devsim/wireless_sim.h"

namespace devsim {

enum class HttpAuthKind {
    kNone,        // every request is served
    kBasic,       // "WWW-Authenticate: Basic"
    kDigest,      // Digest with qop="auth" and nonce counts
    kDigestNoQop, // Digest without qop: response = MD5(HA1:nonce:HA2)
};

struct HttpDeviceConfig {
    std::string address; // dotted IPv4 address the device listens on
    uint16_t port = 80;
    HttpAuthKind auth = HttpAuthKind::kNone;
    std::string user = "root";
    std::string password;
    std::string realm = "device";
    std::string paramsPath;           // the parameter fixture (name='value' lines)
    std::vector<std::string> missing; // paths answered with 404
    int delayMs = 0;                  // wait before answering a complete request
    bool silent = false;              // read requests, never answer
    bool closeAtOnce = false;         // close every connection right after accepting it
    bool stale = false;               // Digest: the first use of every nonce is answered 401 stale=true
    bool bareLf = false;              // end the reply's header lines with LF alone
    int family = 0;                   // which command CGIs exist besides setparam (0 to 4)
    // Replies played by the status CGIs and the PPPoE test's result CGI, by path: each request answers the
    // next one, the last one repeats. A status CGI without a script does not exist (404).
    std::map<std::string, std::vector<std::string>> scripts;
    WirelessSimConfig wireless; // the access points around the device and its channel CGI
    // Set by the one-identity mode, not by the file: the device's name in the log and in its state file
    // (its MAC) instead of ADDRESS:PORT, and parameters written over the fixture's (its factory values too).
    std::string id;
    std::vector<std::pair<std::string, std::string>> presets;
    std::string ftpRoot; // the FTP server's root of a device with one ("" when none): a legacy device's config.ini
};

// The status CGIs and the PPPoE test's result CGI that the device-file keys script.
constexpr char kDdnsStatusCgi[] = "/cgi-bin/admin/ddnsupdate_stat.cgi";
constexpr char kUpnpStatusCgi[] = "/cgi-bin/admin/upnppf_stat.cgi";
constexpr char kConnTypeCgi[] = "/cgi-bin/admin/net_conn_type.cgi";
constexpr char kPppoeStatusCgi[] = "/cgi-bin/admin/pppoe_stat.cgi";
constexpr char kPppoeTestResultCgi[] = "/cgi-bin/admin/pppoe_test_getresult.cgi";

// Applies one key=value word (or a bare flag word) of an HTTP device line to `device`; `count` takes
// count=. Relative params= paths are taken from `baseDir`. False with a reason, "unknown key" included.
bool ApplyHttpDeviceWord(const std::string& word, const std::string& baseDir, HttpDeviceConfig* device,
                         unsigned long* count, std::string* reason);

// Parses a whole HTTP device file. Relative params= paths are taken from `baseDir`. A line with count=N
// stands for N devices whose addresses count up from its address. False with "line N: reason" on the first
// bad line.
bool ParseHttpDeviceFile(const std::string& text, const std::string& baseDir,
                         std::vector<HttpDeviceConfig>* devices, std::string* error);

// "ADDRESS:PORT" (or the id when set), the name of a device in the log and in its parameter file's name.
std::string DeviceName(const HttpDeviceConfig& device);

// The file under `stateDir` that holds a device's current parameters: ADDRESS_PORT.params, or ID.params
// (see setrova-devsim http --state).
std::string ParamsStatePath(const std::string& stateDir, const HttpDeviceConfig& device);

} // namespace devsim

#endif

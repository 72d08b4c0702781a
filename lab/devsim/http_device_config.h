// A simulated parameter-API device as the HTTP device file describes it (see lab/README.md).
#ifndef SETROVA_LAB_DEVSIM_HTTP_DEVICE_CONFIG_H
#define SETROVA_LAB_DEVSIM_HTTP_DEVICE_CONFIG_H

#include <cstdint>
#include <string>
#include <vector>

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
};

// Parses a whole HTTP device file. Relative params= paths are taken from `baseDir`. A line with count=N
// stands for N devices whose addresses count up from its address. False with "line N: reason" on the first
// bad line.
bool ParseHttpDeviceFile(const std::string& text, const std::string& baseDir,
                         std::vector<HttpDeviceConfig>* devices, std::string* error);

// "ADDRESS:PORT", the name of a device in the log and in its parameter file's name.
std::string DeviceName(const HttpDeviceConfig& device);

// The file under `stateDir` that holds a device's current parameters (see setrova-devsim http --state).
std::string ParamsStatePath(const std::string& stateDir, const HttpDeviceConfig& device);

} // namespace devsim

#endif

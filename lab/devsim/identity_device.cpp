/*
 * Parses the one-identity device file, one IdentityDevice per line that holds any words. Each
 * key=value word goes to the reboot keys, then the FTP keys, then the discovery keys, and finally
 * to the HTTP device word parser. The keys count, ip, http and delay are rejected. Once a line is
 * read, its address and port are copied into the discovery reply, the MAC becomes the HTTP id, and
 * the address is preset as network_ipaddress.
 */
#include "lab/devsim/identity_device.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <sstream>

namespace devsim {
namespace {

// The inclusive upper bound for every millisecond value that ParseMs accepts.
constexpr unsigned long kMaxRebootMs = 600000;

// Keys of the discovery device file that an identity device takes as they are. `ip` and `http` are not
// among them (its address and port say those), nor `delay`, which both files know in another sense.
const char* const kDiscoveryKeys[] = {"mac", "name", "model", "port2", "short", "cap", "ext", "tlv5", "reply",
                                      "malformed"};

// Accepts only a non-empty, whole decimal string up to kMaxRebootMs, and leaves *out alone on
// failure: "3000" gives 3000, while "3s" and "" fail.
bool ParseMs(const std::string& value, uint32_t* out) {
    char* end = nullptr;
    const unsigned long number = std::strtoul(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || number > kMaxRebootMs)
        return false;
    *out = static_cast<uint32_t>(number);
    return true;
}

bool IsAddress(const std::string& text) {
    in_addr parsed{};
    return inet_pton(AF_INET, text.c_str(), &parsed) == 1;
}

// The reboot keys. `handled` is false for any other key.
bool ApplyRebootKey(const std::string& key, const std::string& value, bool bare, RebootBehaviour* reboot,
                    bool* handled) {
    *handled = true;
    if (key == "reboot-ms")
        return ParseMs(value, &reboot->downMs);
    // A bare "never-back" or "=1" sets the flag and "=0" clears it; any other value clears it and
    // fails.
    if (key == "never-back") {
        reboot->neverBack = bare || value == "1";
        return reboot->neverBack || value == "0";
    }
    // The address is accepted only as a dotted quad starting with "169.254."; a bad one fails the
    // line, and the device is dropped with it.
    if (key == "back-via-linklocal") {
        reboot->linkLocal = value;
        return IsAddress(value) && value.compare(0, 8, "169.254.") == 0;
    }
    if (key == "linklocal-ms")
        return ParseMs(value, &reboot->linkLocalMs);
    if (key == "back-zero-ms")
        return ParseMs(value, &reboot->zeroMs);
    if (key == "dhcp-address") {
        reboot->dhcpAddress = value;
        return IsAddress(value);
    }
    *handled = false;
    return false;
}

// The FTP keys. `handled` is false for any other key.
bool ApplyFtpKey(const std::string& key, const std::string& value, bool bare, FtpBehaviour* ftp, bool* handled) {
    *handled = true;
    // Both keys are flags: bare or "=1" turns one on, "=0" turns it off, and anything else fails.
    if (key == "ftp" || key == "ftp-refuse-upload") {
        const bool on = bare || value == "1";
        (key == "ftp" ? ftp->enabled : ftp->refuseUpload) = on;
        return on || value == "0";
    }
    // A bare word fails, but "ftp-password=" is accepted; it gives an empty password that still
    // counts as given.
    if (key == "ftp-password") {
        ftp->password = value;
        ftp->passwordGiven = true;
        return !bare;
    }
    // The value must be a positive decimal byte count; zero fails, since zero leaves the limit
    // unset.
    if (key == "ftp-close-after") {
        char* end = nullptr;
        ftp->closeAfterBytes = std::strtoull(value.c_str(), &end, 10);
        return !value.empty() && *end == '\0' && ftp->closeAfterBytes > 0;
    }
    *handled = false;
    return false;
}

bool IsDiscoveryKey(const std::string& key) {
    for (const char* name : kDiscoveryKeys) {
        if (key == name)
            return true;
    }
    return false;
}

bool ParseLine(const std::string& line, const std::string& baseDir, std::vector<IdentityDevice>* devices,
               std::string* reason) {
    // Everything from the first '#' on is dropped, so a blank or comment-only line returns true
    // below and adds no device.
    std::istringstream words(line.substr(0, line.find('#')));
    IdentityDevice device;
    bool any = false, haveMac = false;
    for (std::string word; words >> word;) {
        any = true;
        const size_t equals = word.find('=');
        const bool bare = equals == std::string::npos;
        const std::string key = word.substr(0, equals), value = bare ? "" : word.substr(equals + 1);
        // Each family sets `handled` only for its own keys, so the first family that knows a key
        // decides whether its value is good.
        bool handled = false;
        bool keyOk = ApplyRebootKey(key, value, bare, &device.reboot, &handled);
        if (!handled)
            keyOk = ApplyFtpKey(key, value, bare, &device.ftp, &handled);
        if (handled) {
            if (!keyOk) {
                *reason = "bad value in '" + word + "'";
                return false;
            }
        } else if (IsDiscoveryKey(key)) {
            if (!ApplyDiscoveryDeviceKey(key, value, &device.discovery, reason))
                return false;
            haveMac = haveMac || key == "mac";
        } else if (key == "count" || key == "ip" || key == "http" || key == "delay") {
            *reason = "'" + key + "' has no meaning for a device of one identity";
            return false;
        } else {
            // The HTTP word parser also reports a count, which is dropped because a device here
            // has one identity.
            unsigned long count = 1;
            if (!ApplyHttpDeviceWord(word, baseDir, &device.http, &count, reason))
                return false;
        }
    }
    if (!any)
        return true;
    if (!haveMac || device.http.address.empty() || device.http.paramsPath.empty()) {
        *reason = "mac=, address= and params= are required";
        return false;
    }
    std::array<uint8_t, 4> address{};
    inet_pton(AF_INET, device.http.address.c_str(), address.data());
    device.discovery.ip = address;
    device.discovery.http = device.http.port;
    device.http.id = MacText(device.discovery.mac);
    // The starting address is the device's own: it is written over the fixture's network_ipaddress, in
    // the factory list too, so a restore brings the device back there.
    device.http.presets.emplace_back("network_ipaddress", device.http.address);
    devices->push_back(device);
    return true;
}

} // namespace

// Lines are numbered from 1 for the error text. Devices from lines before a bad one stay in
// `devices`.
bool ParseIdentityDeviceFile(const std::string& text, const std::string& baseDir,
                             std::vector<IdentityDevice>* devices, std::string* error) {
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::string reason;
        if (!ParseLine(line, baseDir, devices, &reason)) {
            *error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
    }
    return true;
}

} // namespace devsim

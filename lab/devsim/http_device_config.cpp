/*
 * Turns the text of an HTTP device file into HttpDeviceConfig records. ParseHttpDeviceFile strips
 * everything after a '#' on each line, splits the rest into blank-separated words and passes each
 * word to ApplyHttpDeviceWord, which first offers it to the wireless keys and then matches it
 * against its own keys, writing into a fresh config for that line. A line without words is
 * skipped, and a line lacking address= or params= ends the parse. A count= then copies the line's
 * config that many times, with each copy's address stepped up by one. DeviceName and
 * ParamsStatePath derive the log name and the state file name from the id, or else from the
 * address and port.
 */
#include "lab/devsim/http_device_config.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <sstream>

namespace devsim {
namespace {

// Upper bound for count=, so one line expands to at most 4096 devices.
constexpr unsigned long kMaxCount = 4096;
// The largest delay= accepted, in milliseconds (ten minutes).
constexpr long kMaxDelayMs = 600000;

// Fails on empty text, on trailing characters ("80x") or on a value above `max`; `out` is written
// only on success.
bool ParseNumber(const std::string& text, unsigned long max, unsigned long* out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str(), &end, 10);
    if (*end != '\0' || value > max)
        return false;
    *out = value;
    return true;
}

// A flag is given as the bare word, or as word=1 / word=0.
bool ParseFlag(const std::string& value, bool bare, bool* out) {
    // A bare word is true; "word=" with an empty value is neither "1" nor "0" and fails.
    if (bare || value == "1")
        *out = true;
    else if (value == "0")
        *out = false;
    else
        return false;
    return true;
}

// Empty items are dropped: "a,,b" gives {"a", "b"}, and "" gives an empty list.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> items;
    std::istringstream parts(text);
    for (std::string item; std::getline(parts, item, ',');) {
        if (!item.empty())
            items.push_back(item);
    }
    return items;
}

bool ParseAuth(const std::string& value, HttpAuthKind* out) {
    static const struct {
        const char* name;
        HttpAuthKind kind;
    } kKinds[] = {{"none", HttpAuthKind::kNone},
                  {"basic", HttpAuthKind::kBasic},
                  {"digest", HttpAuthKind::kDigest},
                  {"digest-noqop", HttpAuthKind::kDigestNoQop}};
    // The match is exact and case-sensitive, so "Basic" is rejected.
    for (const auto& kind : kKinds) {
        if (value == kind.name) {
            *out = kind.kind;
            return true;
        }
    }
    return false;
}

// A comma list that keeps empty entries ("05,,00" has three, "" one): an empty entry is an empty reply.
std::vector<std::string> SplitScript(const std::string& text) {
    // Trace of "05,,00": a comma at 2 gives "05" and start 3; a comma at 3 gives "" and start 4;
    // no comma is left, so the tail "00" is the third entry.
    std::vector<std::string> entries;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        entries.push_back(text.substr(start, comma - start));
    entries.push_back(text.substr(start));
    return entries;
}

// The scripted CGI of a device-file key, nullptr when the key scripts none.
const char* ScriptedCgi(const std::string& key) {
    static const struct {
        const char* key;
        const char* path;
    } kScripted[] = {{"ddns-status", kDdnsStatusCgi},
                     {"upnp-status", kUpnpStatusCgi},
                     {"conn-type", kConnTypeCgi},
                     {"pppoe-status", kPppoeStatusCgi},
                     {"pppoe-test", kPppoeTestResultCgi}};
    // A key not in the table gives nullptr, and the caller goes on to its later keys.
    for (const auto& scripted : kScripted) {
        if (key == scripted.key)
            return scripted.path;
    }
    return nullptr;
}

} // namespace

bool ApplyHttpDeviceWord(const std::string& word, const std::string& baseDir, HttpDeviceConfig* device,
                         unsigned long* count, std::string* reason) {
    // The split is at the first '=' only, so the value may itself contain '='; a bare word is all
    // key with an empty value.
    size_t equals = word.find('=');
    const bool bare = equals == std::string::npos;
    const std::string key = word.substr(0, equals);
    const std::string value = bare ? "" : word.substr(equals + 1);
    bool wirelessKey = false;
    // wirelessKey is set when the wireless parser knows the key. False with wirelessKey set is a
    // bad wireless value; false without it means the key is one of the checks below.
    if (!ApplyWirelessWord(key, value, baseDir, &device->wireless, &wirelessKey) && wirelessKey) {
        *reason = "bad value in '" + word + "'";
        return false;
    }
    if (wirelessKey)
        return true;
    unsigned long number = 0;
    bool ok = true;
    if (key == "address") {
        in_addr parsed{};
        ok = inet_pton(AF_INET, value.c_str(), &parsed) == 1;
        // The value is stored even when it fails to parse, but a false `ok` fails the whole line.
        device->address = value;
    } else if (key == "port") {
        // Port 0 is rejected along with anything above 65535.
        ok = ParseNumber(value, 65535, &number) && number != 0;
        device->port = static_cast<uint16_t>(number);
    } else if (key == "auth") {
        ok = ParseAuth(value, &device->auth);
    } else if (key == "user") {
        device->user = value;
    } else if (key == "password") {
        device->password = value;
    } else if (key == "realm") {
        ok = !value.empty() && value.find('"') == std::string::npos;
        device->realm = value;
    } else if (key == "params") {
        ok = !value.empty();
        // An absolute value, or an empty baseDir, keeps the path as given; otherwise "fx/a.txt"
        // under baseDir "/lab" becomes "/lab/fx/a.txt".
        device->paramsPath = value[0] == '/' || baseDir.empty() ? value : baseDir + "/" + value;
    } else if (key == "missing") {
        device->missing = SplitCommas(value);
    } else if (key == "delay") {
        ok = ParseNumber(value, kMaxDelayMs, &number);
        device->delayMs = static_cast<int>(number);
    } else if (key == "silent") {
        ok = ParseFlag(value, bare, &device->silent);
    } else if (key == "close-at-once") {
        ok = ParseFlag(value, bare, &device->closeAtOnce);
    } else if (key == "stale") {
        ok = ParseFlag(value, bare, &device->stale);
    } else if (key == "bare-lf") {
        ok = ParseFlag(value, bare, &device->bareLf);
    } else if (key == "family") {
        // Only families 0 to 4 parse.
        ok = ParseNumber(value, 4, &number);
        device->family = static_cast<int>(number);
    } else if (key == "count") {
        // The count goes straight into the caller's variable; zero is rejected.
        ok = ParseNumber(value, kMaxCount, count) && *count > 0;
    } else if (const char* path = ScriptedCgi(key)) {
        device->scripts[path] = SplitScript(value);
    } else if (key == "domain") {
        // The regulatory domain is a parameter of the device; the line puts it over the fixture's.
        device->presets.emplace_back("wireless_domain", value);
    } else {
        *reason = "unknown key '" + key + "'";
        return false;
    }
    // `reason` is set only on failure; on success it is left as it was.
    if (!ok)
        *reason = "bad value in '" + word + "'";
    return ok;
}

namespace {

// The address `steps` after `first`.
std::string AddressAfter(const std::string& first, unsigned long steps) {
    in_addr address{};
    inet_pton(AF_INET, first.c_str(), &address);
    address.s_addr = htonl(ntohl(address.s_addr) + static_cast<uint32_t>(steps));
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

} // namespace

bool ParseHttpDeviceFile(const std::string& text, const std::string& baseDir,
                         std::vector<HttpDeviceConfig>* devices, std::string* error) {
    std::istringstream lines(text);
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        // Everything from '#' on is dropped, so a value cannot contain '#'.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        // A fresh config per line: defaults apply again and nothing carries over from earlier
        // lines.
        HttpDeviceConfig device;
        unsigned long count = 1;
        bool any = false;
        std::string reason;
        for (std::string word; words >> word;) {
            any = true;
            if (!ApplyHttpDeviceWord(word, baseDir, &device, &count, &reason)) {
                *error = "line " + std::to_string(lineNumber) + ": " + reason;
                return false;
            }
        }
        // Blank and comment-only lines produce no device.
        if (!any)
            continue;
        if (device.address.empty() || device.paramsPath.empty()) {
            *error = "line " + std::to_string(lineNumber) + ": address= and params= are required";
            return false;
        }
        // Copy 0 keeps the line's own address; copy i gets the address i steps after it.
        for (unsigned long i = 0; i < count; ++i) {
            devices->push_back(device);
            devices->back().address = AddressAfter(device.address, i);
        }
    }
    return true;
}

std::string DeviceName(const HttpDeviceConfig& device) {
    return device.id.empty() ? device.address + ":" + std::to_string(device.port) : device.id;
}

std::string ParamsStatePath(const std::string& stateDir, const HttpDeviceConfig& device) {
    const std::string name = device.id.empty() ? device.address + "_" + std::to_string(device.port) : device.id;
    return stateDir + "/" + name + ".params";
}

} // namespace devsim

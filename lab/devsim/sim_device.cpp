/*
 * Turns the text of a device file into SimDevice records. ParseDeviceFile passes each line to
 * ParseLine, which strips the comment and builds either one device from its key=value words or,
 * after the word generate, a run of devices counting up from a first one. Every key goes through
 * ApplyDiscoveryDeviceKey, which stores the field and checks the value. The first bad word stops
 * the whole parse with its reason.
 */
#include "lab/devsim/sim_device.h"
#include "lab/devsim/hex_digit.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace devsim {
namespace {

constexpr size_t kMaxName = 255;          // a TLV length byte holds no more
constexpr unsigned long kMaxGenerated = 60000; // the reply sockets need one port each
constexpr unsigned long long kMaxReplyDelayMs = 60000;

// Maps each malformed= word to the reply defect it selects; a word not listed here is rejected.
const std::pair<const char*, MalformedKind> kMalformedNames[] = {
    {"trailing-1", MalformedKind::kTrailing1},
    {"trailing-2", MalformedKind::kTrailing2},
    {"no-http", MalformedKind::kNoHttp},
    {"http-zero", MalformedKind::kHttpZero},
    {"ext-overlong", MalformedKind::kExtOverlong},
    {"short-overlong", MalformedKind::kShortOverlong},
    {"model-overlong", MalformedKind::kModelOverlong},
    {"unknown-subtype", MalformedKind::kUnknownSubtype},
    {"subitem-past-container", MalformedKind::kSubitemPastContainer},
    {"unknown-type", MalformedKind::kUnknownType},
    {"truncated", MalformedKind::kTruncated},
    {"oversize", MalformedKind::kOversize},
};

// Two hex digits per byte, high nibble first: "0aFF" gives 0x0A, 0xFF. An odd length or a non-hex
// digit fails, and the output may then be left partly filled.
bool ParseHexBytes(const std::string& text, std::vector<uint8_t>* bytes) {
    if (text.size() % 2 != 0)
        return false;
    bytes->clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = HexDigitValue(text[i]);
        int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes->push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return true;
}

bool ParseMac(const std::string& text, std::array<uint8_t, 6>* mac) {
    std::vector<uint8_t> bytes;
    // Exactly 12 hex digits, so the copy fills all six bytes.
    if (text.size() != 12 || !ParseHexBytes(text, &bytes))
        return false;
    std::copy(bytes.begin(), bytes.end(), mac->begin());
    return true;
}

// Decimal, or hexadecimal after "0x"; the whole text must be the number and it must fit `max`.
bool ParseNumber(const std::string& text, unsigned long long max, unsigned long long* value) {
    // Signs are rejected up front because strtoull would accept a leading minus and wrap the value
    // around.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    // The text is read as hex only with at least one digit after the prefix; a bare "0x" is read
    // as decimal and fails at the x.
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    char* end = nullptr;
    errno = 0;
    *value = std::strtoull(text.c_str(), &end, hex ? 16 : 10);
    // errno catches an overflow of unsigned long long, *end requires the whole text to be
    // consumed, and max caps the value to the field's own range.
    return errno == 0 && *end == '\0' && *value <= max;
}

template <typename T> bool ParseUnsigned(const std::string& text, T* out) {
    unsigned long long value = 0;
    // The cast back to T is needed because for uint16_t the complement is computed as the int -1;
    // cast back to uint16_t it gives 65535.
    if (!ParseNumber(text, static_cast<T>(~T{0}), &value))
        return false;
    *out = static_cast<T>(value);
    return true;
}

} // namespace

bool ApplyDiscoveryDeviceKey(const std::string& key, const std::string& value, SimDevice* device,
                             std::string* error) {
    // Each field is written before its value is judged, so on false the device holds the rejected
    // value; both callers then drop that device.
    bool ok = true;
    if (key == "name") {
        device->name = value;
        ok = value.size() <= kMaxName;
    } else if (key == "mac") {
        ok = ParseMac(value, &device->mac);
    } else if (key == "ip") {
        std::array<uint8_t, 4> address{};
        ok = inet_pton(AF_INET, value.c_str(), address.data()) == 1;
        device->ip = address;
    } else if (key == "model") {
        device->model = value;
        ok = value.size() <= kMaxName;
    } else if (key == "http") {
        ok = ParseUnsigned(value, &device->http);
    } else if (key == "port2") {
        uint16_t port = 0;
        ok = ParseUnsigned(value, &port);
        device->port2 = port;
    } else if (key == "short") {
        device->shortText = value;
        ok = value.size() <= kMaxName;
    } else if (key == "cap") {
        uint32_t word = 0;
        ok = ParseUnsigned(value, &word);
        device->capability = word;
    } else if (key == "ext") {
        std::vector<uint8_t> bytes;
        ok = ParseHexBytes(value, &bytes) && bytes.size() <= kMaxName;
        device->extension = bytes;
    } else if (key == "tlv5") {
        uint32_t word = 0;
        ok = ParseUnsigned(value, &word);
        device->tlv5 = word;
    } else if (key == "delay") {
        unsigned long long delayMs = 0;
        // The delay is capped at kMaxReplyDelayMs, so the cast to 32 bits cannot truncate it.
        ok = ParseNumber(value, kMaxReplyDelayMs, &delayMs);
        device->replyDelayMs = static_cast<uint32_t>(delayMs);
    } else if (key == "reply") {
        // Only these two words are accepted; any other word leaves the reply set to unicast and
        // fails.
        ok = value == "unicast" || value == "broadcast";
        device->broadcastReply = value == "broadcast";
    } else if (key == "malformed") {
        ok = false;
        for (const auto& entry : kMalformedNames) {
            if (value == entry.first) {
                device->malformed = entry.second;
                ok = true;
            }
        }
    } else {
        *error = "unknown key '" + key + "'";
        return false;
    }
    if (!ok)
        *error = "bad value for '" + key + "': '" + value + "'";
    return ok;
}

namespace {

// Adds `step` to a big-endian byte string, carrying upwards.
template <size_t N> void AddBigEndian(std::array<uint8_t, N>* bytes, unsigned long step) {
    // Walks from the last byte upwards and stops once no carry is left. For ..BB FF plus 1, the
    // last byte becomes 00 with a carry of 1, and the byte before it becomes BC. A carry out of
    // the first byte is dropped.
    for (size_t i = N; i-- > 0 && step != 0;) {
        step += (*bytes)[i];
        (*bytes)[i] = static_cast<uint8_t>(step & 0xff);
        step >>= 8;
    }
}

// `generate count=N mac=.. ip=.. name=PREFIX ...`: N devices whose MAC and address count up from the first;
// each name is PREFIX followed by the last three MAC bytes in hex. Every other key applies to all.
bool Generate(std::istringstream& words, std::vector<SimDevice>* devices, std::string* error) {
    SimDevice first;
    std::string prefix, word;
    unsigned long count = 0;
    bool haveMac = false;
    // Keys may come in any order. Count and name are taken here, and every other key goes to the
    // first device, where a later repeat overrides an earlier one.
    while (words >> word) {
        size_t eq = word.find('=');
        if (eq == std::string::npos) {
            *error = "expected key=value, got '" + word + "'";
            return false;
        }
        std::string key = word.substr(0, eq), value = word.substr(eq + 1);
        if (key == "count") {
            unsigned long long n = 0;
            if (!ParseNumber(value, kMaxGenerated, &n) || n == 0) {
                *error = "count must be 1 to " + std::to_string(kMaxGenerated);
                return false;
            }
            count = static_cast<unsigned long>(n);
        } else if (key == "name") {
            prefix = value;
        } else if (!ApplyDiscoveryDeviceKey(key, value, &first, error)) {
            return false;
        }
        haveMac = haveMac || key == "mac";
    }
    if (count == 0 || !haveMac) {
        *error = "generate needs count= and mac=";
        return false;
    }
    for (unsigned long i = 0; i < count; ++i) {
        SimDevice device = first;
        // Device i gets the first MAC plus i and, when an address was given, the first address
        // plus i. For example, mac=001122AABBFE count=3 gives MACs ending AABBFE, AABBFF and
        // AABC00.
        AddBigEndian(&device.mac, i);
        if (device.ip)
            AddBigEndian(&*device.ip, i);
        // substr(6) keeps the last six hex digits, which are the last three MAC bytes, so the
        // third device above is named PREFIX followed by AABC00.
        device.name = prefix + MacText(device.mac).substr(6);
        // Every generated name has the same length, so a prefix that is too long is caught at the
        // first device, before any device is pushed.
        if (device.name.size() > kMaxName) {
            *error = "name prefix too long";
            return false;
        }
        devices->push_back(device);
    }
    return true;
}

bool ParseLine(const std::string& line, std::vector<SimDevice>* devices, std::string* error) {
    // Everything from the first # on is a comment, so a value cannot contain #.
    std::istringstream words(line.substr(0, line.find('#')));
    std::string word;
    if (!(words >> word))
        return true; // blank or comment only
    if (word == "generate")
        return Generate(words, devices, error);
    SimDevice device;
    bool haveMac = false;
    // A do-while loop, because the first word was already read to test for generate.
    do {
        size_t eq = word.find('=');
        if (eq == std::string::npos) {
            *error = "expected key=value, got '" + word + "'";
            return false;
        }
        std::string key = word.substr(0, eq);
        if (!ApplyDiscoveryDeviceKey(key, word.substr(eq + 1), &device, error))
            return false;
        haveMac = haveMac || key == "mac";
    } while (words >> word);
    if (!haveMac) {
        *error = "a device needs mac=";
        return false;
    }
    devices->push_back(device);
    return true;
}

} // namespace

std::string MacText(const std::array<uint8_t, 6>& mac) {
    // 13 chars: 12 digits plus the terminating NUL that snprintf writes.
    char text[13];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

bool ParseDeviceFile(const std::string& text, std::vector<SimDevice>* devices, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    // Lines are numbered from 1 for the message; devices from lines before a bad one stay in
    // *devices.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string reason;
        if (!ParseLine(line, devices, &reason)) {
            *error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
    }
    return true;
}

} // namespace devsim

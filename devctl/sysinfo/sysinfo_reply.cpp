// Reading a legacy device's system-information reply: the Model line first, then every recognised key
// by the table of keys below.
#include "devctl/sysinfo/sysinfo_reply.h"

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/os_result.h"
#include "brand/legacy_models.h"

namespace {

enum class Kind {
    Text,       // copied whole when it fits the field
    Number,     // a decimal 32-bit integer
    TwoParts,   // "major.minor"
    NumberList, // "1,2,4", kept as a mask
};

// presentBit marks the key read in SysinfoReply.present; fieldSize is 0 for the non-text kinds,
// which write a 32-bit number at the offset instead.
struct Key {
    const char* name;
    Kind kind;
    uint32_t presentBit;
    size_t offset;    // of the field in SysinfoReply
    size_t fieldSize; // bytes of a text field, its NUL included
};

#define TEXT_KEY(name, bit, member)                                                                          \
    { name, Kind::Text, bit, offsetof(SysinfoReply, member), sizeof(SysinfoReply::member) }
#define NUMBER_KEY(name, kind, bit, member)                                                                  \
    { name, kind, bit, offsetof(SysinfoReply, member), 0 }

// ReadLine matches these names exactly and case-sensitively; "CapVersion" is the only TwoParts
// key, and ReadKey fills both version members by name.
const Key kKeys[] = {
    TEXT_KEY("HostName", SYSINFO_HAS_HOST_NAME, hostName),
    TEXT_KEY("Location", SYSINFO_HAS_LOCATION, location),
    NUMBER_KEY("CapVersion", Kind::TwoParts, SYSINFO_HAS_CAP_VERSION, capVersionMajor),
    NUMBER_KEY("Event", Kind::Number, SYSINFO_HAS_EVENT, event),
    NUMBER_KEY("RTSPPort", Kind::Number, SYSINFO_HAS_RTSP_PORT, rtspPort),
    TEXT_KEY("RTSPAccessName", SYSINFO_HAS_RTSP_ACCESS_NAME, rtspAccessName),
    NUMBER_KEY("CameraNumber", Kind::Number, SYSINFO_HAS_CAMERA_NUMBER, cameraNumber),
    NUMBER_KEY("UartNumber", Kind::Number, SYSINFO_HAS_UART_NUMBER, uartNumber),
    NUMBER_KEY("DINumber", Kind::Number, SYSINFO_HAS_DI_NUMBER, diNumber),
    NUMBER_KEY("DONumber", Kind::Number, SYSINFO_HAS_DO_NUMBER, doNumber),
    NUMBER_KEY("VideoCodec", Kind::NumberList, SYSINFO_HAS_VIDEO_CODEC, videoCodecs),
    NUMBER_KEY("AudioCodec", Kind::NumberList, SYSINFO_HAS_AUDIO_CODEC, audioCodecs),
    NUMBER_KEY("MotionDetectionMethod", Kind::Number, SYSINFO_HAS_MOTION_METHOD, motionDetectionMethod),
    NUMBER_KEY("StreamingProtocol", Kind::NumberList, SYSINFO_HAS_STREAMING_PROTOCOL, streamingProtocols),
};

#undef TEXT_KEY
#undef NUMBER_KEY

// Both views point into the caller's text and are valid only while it lives.
struct Line {
    std::string_view key;
    std::string_view value;
};

// The lines of the reply that have a key and a value within their limits.
std::vector<Line> UsableLines(std::string_view text) {
    std::vector<Line> lines;
    // "HostName=cam\r\nX\n" yields one line, key "HostName" and value "cam"; "X" has no "=" and is
    // dropped, as is a line starting with "=". A value may be empty.
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without LF is taken whole, and the emptied text ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0)
            continue;
        Line usable{line.substr(0, equals), line.substr(equals + 1)};
        // Dropping over-long lines whole bounds every value to SYSINFO_VALUE_MAX, so the Model
        // value always fits reply->model.
        if (usable.key.size() <= SYSINFO_KEY_MAX && usable.value.size() <= SYSINFO_VALUE_MAX)
            lines.push_back(usable);
    }
    return lines;
}

bool ReadNumber(std::string_view text, int32_t* number) {
    if (text.empty())
        return false;
    // from_chars takes a leading "-" but no "+" or spaces; an out-of-range value sets error, and
    // leftover bytes fail the end check, so "12 " and "3000000000" are rejected.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *number);
    return error == std::errc() && end == text.data() + text.size();
}

bool ReadTwoParts(std::string_view text, int32_t* major, int32_t* minor) {
    // "2.10" gives 2 and 10; "2" has no dot, and "2.1.0" fails because "1.0" is not a whole
    // number.
    size_t dot = text.find('.');
    return dot != std::string_view::npos && ReadNumber(text.substr(0, dot), major) &&
           ReadNumber(text.substr(dot + 1), minor);
}

bool ReadNumberList(std::string_view text, uint32_t* mask) {
    uint32_t bits = 0;
    for (;;) {
        size_t comma = text.find(',');
        int32_t number;
        // Items from 0 to 31 keep the shift within 32 bits; an empty item, as in "1,,2" or a
        // trailing comma, fails the whole list. "1,2,4" gives 0x16.
        if (!ReadNumber(text.substr(0, comma), &number) || number < 0 || number > 31)
            return false;
        bits |= 1u << number;
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    *mask = bits;
    return true;
}

// Copies `value` into a NUL-terminated field of `fieldSize` bytes; false when it does not fit whole.
bool CopyText(std::string_view value, char* field, size_t fieldSize) {
    // A 33-byte field takes up to 32 characters and the NUL; 33 characters are refused, not cut.
    if (value.size() >= fieldSize)
        return false;
    std::memcpy(field, value.data(), value.size());
    field[value.size()] = '\0';
    return true;
}

// Reads one value into its field; the field is written only when the whole value reads.
bool ReadKey(const Key& key, std::string_view value, SysinfoReply* reply) {
    char* field = reinterpret_cast<char*>(reply) + key.offset;
    int32_t number;
    int32_t minor;
    uint32_t mask;
    switch (key.kind) {
    case Kind::Text:
        return CopyText(value, field, key.fieldSize);
    case Kind::Number:
        if (!ReadNumber(value, &number))
            return false;
        std::memcpy(field, &number, sizeof number);
        return true;
    case Kind::TwoParts:
        if (!ReadTwoParts(value, &number, &minor))
            return false;
        reply->capVersionMajor = number;
        reply->capVersionMinor = minor;
        return true;
    case Kind::NumberList:
        if (!ReadNumberList(value, &mask))
            return false;
        std::memcpy(field, &mask, sizeof mask);
        return true;
    }
    return false;
}

// The index of an indexed key ("Preset3" for "Preset" gives 3), or -1 when `key` is not that key and one
// digit.
int ReadIndex(std::string_view key, std::string_view name) {
    // "Preset3" gives 3; "Preset10" and "Preset" fail the length test and "PresetX" the digit
    // test, so indexes stay 0 to 9, within the ten-entry arrays.
    if (key.size() != name.size() + 1 || key.substr(0, name.size()) != name)
        return -1;
    char digit = key.back();
    return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

void ReadIndexedKey(const Line& line, SysinfoReply* reply) {
    int index = ReadIndex(line.key, "Preset");
    if (index >= 0) {
        uint32_t bit = 1u << index;
        // The bit lets the first readable line of each index win; a value too long for its slot
        // leaves the bit clear.
        if (!(reply->presetPresent & bit) &&
            CopyText(line.value, reply->preset[index], sizeof reply->preset[index]))
            reply->presetPresent |= bit;
        return;
    }
    index = ReadIndex(line.key, "PTZEnabled");
    int32_t number;
    if (index >= 0 && !(reply->ptzEnabledPresent & (1u << index)) && ReadNumber(line.value, &number)) {
        reply->ptzEnabled[index] = number;
        reply->ptzEnabledPresent |= 1u << index;
    }
}

void ReadLine(const Line& line, SysinfoReply* reply) {
    for (const Key& key : kKeys) {
        if (line.key != key.name)
            continue;
        // A line that fails to read leaves the bit clear, so a later line of the same key may
        // still fill the field; once the bit is set, later lines are ignored.
        if (!(reply->present & key.presentBit) && ReadKey(key, line.value, reply))
            reply->present |= key.presentBit;
        return;
    }
    // Names outside kKeys, "Model" among them, go to the indexed keys and are otherwise ignored.
    ReadIndexedKey(line, reply);
}

} // namespace

int32_t SysinfoReply_Parse(const char* text, uint32_t length, SysinfoReply* reply) {
    if (!text || !reply)
        return OS_FAIL;
    *reply = SysinfoReply{};
    std::vector<Line> lines = UsableLines(std::string_view(text, length));
    const Line* model = nullptr;
    for (const Line& line : lines) {
        if (line.key == "Model") {
            model = &line;
            break;
        }
    }
    // Only the first Model line counts; on rejection the reply is cleared again so no partial
    // result reaches the caller.
    if (!model || !CopyText(model->value, reply->model, sizeof reply->model) ||
        !brand::FindLegacyModel(reply->model)) {
        *reply = SysinfoReply{};
        return OS_FAIL;
    }
    for (const Line& line : lines)
        ReadLine(line, reply);
    return OS_OK;
}

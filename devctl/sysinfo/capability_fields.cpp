/*
 * Describes each CapabilityRecord field by element name, kind, byte offset and size, so code can
 * walk kFields in file order and convert any field to its text and back through FieldText and
 * SetField without naming members.
 */
#include "devctl/sysinfo/capability_fields.h"

#include <cstdlib>
#include <cstring>

namespace capability {

// A number field always spans sizeof(int32_t) bytes; a text field's size is its whole array with
// the NUL, which both converters reduce by one for the characters.
#define NUMBER(element, member)                                                                              \
    { element, true, offsetof(CapabilityRecord, member), sizeof(int32_t) }
#define TEXT(element, member)                                                                                \
    { element, false, offsetof(CapabilityRecord, member), sizeof(CapabilityRecord::member) }

// The entries follow the member order of CapabilityRecord, and the count 23 must match the extern
// declaration in the header.
const Field kFields[23] = {
    TEXT("ServerName", serverName),
    NUMBER("CamNum", camNum),
    NUMBER("ComNum", comNum),
    NUMBER("DiNum", diNum),
    NUMBER("DoNum", doNum),
    NUMBER("VideoCodec", videoCodec),
    NUMBER("AudioCodec", audioCodec),
    TEXT("VideoUrl", videoUrl),
    TEXT("RxUrl", rxUrl),
    TEXT("TxUrl", txUrl),
    TEXT("QuadUrl", quadUrl),
    TEXT("PtzUrl", ptzUrl),
    TEXT("RecallUrl", recallUrl),
    TEXT("PresetUrl", presetUrl),
    TEXT("GetDiUrl", getDiUrl),
    TEXT("SetDoUrl", setDoUrl),
    TEXT("UartUrl", uartUrl),
    NUMBER("MDWinNum", mdWinNum),
    TEXT("DefaultVSize", defaultVSize),
    NUMBER("DefaultQuality", defaultQuality),
    NUMBER("DefaultProtocol", defaultProtocol),
    NUMBER("DefaultMediaType", defaultMediaType),
    NUMBER("Flag", flag),
};

#undef NUMBER
#undef TEXT

std::string FieldText(const CapabilityRecord& record, const Field& field) {
    const char* base = reinterpret_cast<const char*>(&record) + field.offset;
    if (field.isNumber) {
        int32_t value;
        std::memcpy(&value, base, sizeof value);
        return std::to_string(value);
    }
    // strnlen stops at size - 1 characters, so even a field without a NUL yields a bounded text.
    return std::string(base, strnlen(base, field.size - 1));
}

void SetField(CapabilityRecord* record, const Field& field, const char* text) {
    char* base = reinterpret_cast<char*>(record) + field.offset;
    if (field.isNumber) {
        char* end = nullptr;
        long value = std::strtol(text, &end, 10);
        // Only a whole decimal in int32_t range is kept: "42" gives 42, while "", "12x" or
        // "99999999999" give 0.
        int32_t number = end != text && *end == '\0' && value >= INT32_MIN && value <= INT32_MAX
                             ? static_cast<int32_t>(value)
                             : 0;
        std::memcpy(base, &number, sizeof number);
        return;
    }
    // The text is cut to size - 1 characters and terminated; bytes after the NUL keep what the
    // field held before.
    size_t length = strnlen(text, field.size - 1);
    std::memcpy(base, text, length);
    base[length] = '\0';
}

} // namespace capability

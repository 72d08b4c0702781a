#include "devctl/param/param_store.h"

#include <cstdint>
#include <cstring>

#include "base/os_result.h"
#include "devctl/param/param_name.h"
#include "devctl/param/param_result.h"
#include "devctl/param/param_utf8.h"
#include "devctl/porting/os_memory.h"

namespace {

const char kValueOpen[] = "='";
const char kValueClose[] = "'\r\n";
const size_t kValueOpenLength = sizeof(kValueOpen) - 1;
const size_t kValueCloseLength = sizeof(kValueClose) - 1;
const size_t kNotFound = SIZE_MAX;

// The first occurrence of needle in text[from, length), bounded by the length rather than by a NUL, since
// the store is device text.
size_t FindBytes(const char* text, size_t length, size_t from, const char* needle, size_t needleLength) {
    if (needleLength == 0 || needleLength > length)
        return needleLength == 0 && from <= length ? from : kNotFound;
    for (size_t i = from; i + needleLength <= length; ++i) {
        if (text[i] == needle[0] && std::memcmp(text + i, needle, needleLength) == 0)
            return i;
    }
    return kNotFound;
}

// Where a value lies in the store: from just after "name='" to the closing "'" CR LF (or the end).
struct ValueSpan {
    size_t begin;
    size_t end;
};

bool FindValue(const char* text, size_t length, const char* fullName, ValueSpan* span) {
    char key[PARAM_NAME_SIZE + kValueOpenLength];
    const size_t nameLength = strnlen(fullName, PARAM_NAME_MAX + 1);
    if (nameLength > PARAM_NAME_MAX)
        return false;
    std::memcpy(key, fullName, nameLength);
    std::memcpy(key + nameLength, kValueOpen, kValueOpenLength);
    const size_t at = FindBytes(text, length, 0, key, nameLength + kValueOpenLength);
    if (at == kNotFound)
        return false;
    span->begin = at + nameLength + kValueOpenLength;
    const size_t close = FindBytes(text, length, span->begin, kValueClose, kValueCloseLength);
    span->end = close == kNotFound ? length : close;
    return true;
}

// The start of the entry that holds position `at`: just after the previous "'" CR LF, or the text's start.
size_t EntryStart(const char* text, size_t at) {
    for (size_t i = at; i >= kValueCloseLength; --i) {
        if (std::memcmp(text + i - kValueCloseLength, kValueClose, kValueCloseLength) == 0)
            return i;
    }
    return 0;
}

// A new entry goes in front of its group: the entry holding the first occurrence of the longest prefix of
// the name that ends before one of its "_", so that related parameters stay together.
size_t InsertionPoint(const char* text, size_t length, const char* fullName) {
    size_t prefixLength = std::strlen(fullName);
    for (;;) {
        const void* underscore = memrchr(fullName, '_', prefixLength);
        if (underscore == nullptr || underscore == fullName)
            return length;
        prefixLength = static_cast<size_t>(static_cast<const char*>(underscore) - fullName);
        const size_t at = FindBytes(text, length, 0, fullName, prefixLength);
        if (at != kNotFound)
            return EntryStart(text, at);
    }
}

// Turns text[at, at + removed) into a gap of insertedLength bytes, moving the rest (and the NUL) along, and
// returns the gap for the caller to fill. The caller has reserved the room.
char* OpenGap(DeviceHttpStore* store, size_t at, size_t removed, size_t insertedLength) {
    char* text = store->text;
    std::memmove(text + at + insertedLength, text + at + removed, store->length - at - removed + 1);
    store->length = static_cast<uint32_t>(store->length - removed + insertedLength);
    return text + at;
}

} // namespace

int32_t ParamStore_Initial(DeviceHttpStore* store) {
    if (store == nullptr)
        return OS_E_BAD_ARGUMENT;
    *store = DeviceHttpStore{};
    return ParamStore_Reserve(store, 0);
}

void ParamStore_Release(DeviceHttpStore* store) {
    if (store == nullptr)
        return;
    void* text = store->text;
    OSMemory_Free(&text);
    *store = DeviceHttpStore{};
}

void ParamStore_Clear(DeviceHttpStore* store) {
    store->length = 0;
    if (store->text != nullptr)
        store->text[0] = '\0';
}

int32_t ParamStore_Reserve(DeviceHttpStore* store, size_t extraBytes) {
    const size_t needed = static_cast<size_t>(store->length) + extraBytes + 1;
    if (store->text != nullptr && needed <= store->capacity)
        return PARAM_OK;
    if (extraBytes > UINT32_MAX - PARAM_STORE_STEP - store->length - 1)
        return OS_E_OUT_OF_MEMORY;
    size_t capacity = store->text != nullptr ? store->capacity : 0;
    do {
        capacity += PARAM_STORE_STEP;
    } while (capacity < needed);
    void* grown = nullptr;
    const int32_t result = OSMemory_Alloc(capacity, &grown);
    if (result != OS_OK)
        return result;
    if (store->text != nullptr)
        std::memcpy(grown, store->text, store->length + 1);
    void* old = store->text;
    OSMemory_Free(&old);
    store->text = static_cast<char*>(grown);
    store->capacity = static_cast<uint32_t>(capacity);
    return PARAM_OK;
}

int ParamStore_Contains(const DeviceHttpStore* store, const char* text) {
    if (store->text == nullptr)
        return 0;
    return FindBytes(store->text, store->length, 0, text, std::strlen(text)) != kNotFound ? 1 : 0;
}

int32_t ParamStore_GetValue(const char* text, size_t length, const char* fullName, char* value,
                            uint32_t* inOutSize) {
    if (fullName == nullptr || value == nullptr || inOutSize == nullptr || *inOutSize == 0)
        return OS_E_BAD_ARGUMENT;
    ValueSpan span;
    if (text == nullptr || !FindValue(text, length, fullName, &span))
        return PARAM_E_NOT_FOUND;
    // The length is counted in UTF-16 units, but the copy is bounded by the buffer's bytes as well: a value
    // of few characters can take up to three bytes per unit in UTF-8.
    const uint32_t room = *inOutSize - 1;
    const unsigned char* source = reinterpret_cast<const unsigned char*>(text + span.begin);
    const size_t valueBytes = span.end - span.begin;
    size_t copiedBytes = 0;
    uint32_t copiedUnits = 0;
    uint32_t totalUnits = 0;
    bool cut = false;
    for (size_t at = 0; at < valueBytes;) {
        uint32_t units = 0;
        const size_t bytes = ParamUtf8_Character(source + at, valueBytes - at, &units);
        if (!cut && copiedUnits + units <= room && copiedBytes + bytes <= room) {
            copiedUnits += units;
            copiedBytes += bytes;
        } else {
            cut = true;
        }
        totalUnits += units;
        at += bytes;
    }
    std::memcpy(value, source, copiedBytes);
    value[copiedBytes] = '\0';
    *inOutSize = totalUnits;
    return cut ? PARAM_E_VALUE_CUT : PARAM_OK;
}

int32_t ParamStore_SetValue(DeviceHttpStore* store, const char* fullName, const char* value, int mustExist) {
    if (store == nullptr || store->text == nullptr || fullName == nullptr || value == nullptr)
        return OS_E_BAD_ARGUMENT;
    const size_t valueLength = std::strlen(value);
    ValueSpan span;
    if (FindValue(store->text, store->length, fullName, &span)) {
        const int32_t result = ParamStore_Reserve(store, valueLength);
        if (result != PARAM_OK)
            return result;
        std::memcpy(OpenGap(store, span.begin, span.end - span.begin, valueLength), value, valueLength);
        return PARAM_OK;
    }
    if (mustExist)
        return PARAM_E_NOT_FOUND;
    const size_t nameLength = strnlen(fullName, PARAM_NAME_MAX + 1);
    if (nameLength > PARAM_NAME_MAX)
        return PARAM_E_NAME_TOO_LONG;
    // The new entry is written whole, value included: name=' value ' CR LF.
    const size_t entryLength = nameLength + kValueOpenLength + valueLength + kValueCloseLength;
    const int32_t result = ParamStore_Reserve(store, entryLength);
    if (result != PARAM_OK)
        return result;
    const size_t at = InsertionPoint(store->text, store->length, fullName);
    char* entry = OpenGap(store, at, 0, entryLength);
    std::memcpy(entry, fullName, nameLength);
    std::memcpy(entry + nameLength, kValueOpen, kValueOpenLength);
    std::memcpy(entry + nameLength + kValueOpenLength, value, valueLength);
    std::memcpy(entry + nameLength + kValueOpenLength + valueLength, kValueClose, kValueCloseLength);
    return PARAM_OK;
}

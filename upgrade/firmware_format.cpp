/*
 * Identifies firmware files and walks the records of packaged ones. A file that starts with a
 * known 32-bit little-endian magic is a package. IdentifyRecords reads the tag-prefixed records
 * after the magic and fills the version, language and header texts, while UnpackRecords walks the
 * same records and hands image, folder and file records to an UnpackSink. Any other file is taken
 * as a raw image, whose version comes from a marker string or, for a length-prefixed image whose
 * bytes sum to zero, from a text that ends in a version tail. Both walks read only through Cursor,
 * so a length beyond the data ends the walk as truncated.
 */
#include "upgrade/firmware_format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "brand/brand.h"

namespace upgrade {
namespace {

constexpr uint16_t kTagSkipBlock = 0;
constexpr uint16_t kTagFile = 6;
constexpr uint16_t kTagFolder = 7;
constexpr uint16_t kTagLanguage = 8;
constexpr uint16_t kTagImage = 0x8000;
constexpr uint16_t kTagTypeCheck = 0x8001;
constexpr uint16_t kTagFileData = 0x8002;
constexpr uint16_t kTagValueCheck = 0x8003;
constexpr uint16_t kTagPair = 0x8005;
// Tags from 0x8000 up carry a 32-bit length and lower tags a 16-bit one, as SkipSized reads them.
constexpr uint16_t kFirstLongTag = 0x8000;
constexpr size_t kMaxLanguageCodeLength = 7;
constexpr const char kRawVersionMarker[] = "_FV_HEAD_:";

// A cursor over the file's bytes; every read is checked against what is left.
class Cursor {
  public:
    // pos_ stays at or below size_ because every read checks Left() first. Callers start at 4 only
    // after making sure the data holds at least 4 bytes.
    Cursor(const uint8_t* data, size_t size, size_t pos) : data_(data), size_(size), pos_(pos) {}
    size_t Left() const { return size_ - pos_; }
    bool U16(uint16_t* v) {
        if (Left() < 2)
            return false;
        *v = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    bool U32(uint32_t* v) {
        if (Left() < 4)
            return false;
        *v = static_cast<uint32_t>(data_[pos_]) | static_cast<uint32_t>(data_[pos_ + 1]) << 8 |
             static_cast<uint32_t>(data_[pos_ + 2]) << 16 | static_cast<uint32_t>(data_[pos_ + 3]) << 24;
        pos_ += 4;
        return true;
    }
    bool Take(uint64_t n, const uint8_t** bytes) {
        // n is 64-bit, so a 32-bit length plus a fixed trailer, as in skip blocks, cannot wrap
        // before it is compared with what is left.
        if (n > Left())
            return false;
        *bytes = data_ + pos_;
        pos_ += static_cast<size_t>(n);
        return true;
    }
    bool Skip(uint64_t n) {
        const uint8_t* ignored;
        return Take(n, &ignored);
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_;
};

// How a walk ended: the file or a record ended it as the format allows, or a record was cut short.
enum class Walk { Ended, Truncated, SinkFailed };

// Maps a header text tag to where its decoded text goes: -1 for info->version, 0 to 5 for an index
// into info->texts, and -2 for a tag that is no header text.
int TextSlot(uint16_t tag) {
    switch (tag) {
    case 1: return -1; // the version
    case 2: return 0;
    case 10: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    case 9: return 5;
    default: return -2;
    }
}

// Byte i has brand::kFirmwareTextOffsetStart + i subtracted from it, modulo 256, so the shift
// grows by one with each position. Callers pass only lengths below UPGRADE_FIRMWARE_TEXT_SIZE, so
// the closing NUL fits.
void DecodeHeaderText(const uint8_t* bytes, size_t length, char out[UPGRADE_FIRMWARE_TEXT_SIZE]) {
    for (size_t i = 0; i < length; ++i)
        out[i] = static_cast<char>(static_cast<uint8_t>(bytes[i] - (brand::kFirmwareTextOffsetStart + i)));
    out[length] = '\0';
}

void CopyText(const char* text, char out[UPGRADE_FIRMWARE_TEXT_SIZE]) {
    // strncpy writes no NUL when the text fills the limit, so the last byte is set to NUL.
    std::strncpy(out, text, UPGRADE_FIRMWARE_TEXT_SIZE - 1);
    out[UPGRADE_FIRMWARE_TEXT_SIZE - 1] = '\0';
}

// A record with a 16-bit (tag below 0x8000) or 32-bit length and that many bytes.
bool SkipSized(Cursor* c, uint16_t tag) {
    if (tag < kFirstLongTag) {
        uint16_t length;
        return c->U16(&length) && c->Skip(length);
    }
    uint32_t length;
    return c->U32(&length) && c->Skip(length);
}

// A name record (tags 6 and 7): false when cut short; *tooLong when its length ends the walk.
bool ReadName(Cursor* c, std::string* name, bool* tooLong) {
    uint16_t length;
    if (!c->U16(&length))
        return false;
    *tooLong = length > kMaxRecordNameLength;
    if (*tooLong)
        return true;
    const uint8_t* bytes;
    if (!c->Take(length, &bytes))
        return false;
    name->assign(reinterpret_cast<const char*>(bytes), length);
    return true;
}

bool CheckPair(Cursor* c, uint32_t expected, bool* matches) {
    uint32_t first, second;
    if (!c->U32(&first) || !c->U32(&second))
        return false;
    *matches = second == expected;
    return true;
}

Walk IdentifyRecords(Cursor* c, uint32_t magic, UpgradeFirmwareInfo* info) {
    for (;;) {
        uint16_t tag;
        if (!c->U16(&tag))
            return Walk::Ended;
        bool ok = true;
        bool ends = false;
        if (tag == kTagSkipBlock) {
            uint32_t length;
            // A skip block's length leaves out a trailer: 4 more bytes under the kMagicType3c
            // magic and 12 otherwise. So a length of 100 under another magic moves the cursor 112
            // bytes.
            ok = c->U32(&length) && c->Skip(uint64_t{length} + (magic == kMagicType3c ? 4 : 12));
        } else if (tag == kTagImage) {
            uint32_t length, imageMagic;
            // The image's length is only checked against what is left and is not skipped. When the
            // image's own magic is kMagicType0 the walk goes on into it; otherwise identification
            // ends at the image.
            ok = c->U32(&length) && length <= c->Left() && c->U32(&imageMagic);
            ends = ok && imageMagic != kMagicType0;
            // Otherwise the walk goes on into the image's records, which follow the image's own magic.
            magic = imageMagic;
        } else if (tag == kTagTypeCheck || tag == kTagValueCheck) {
            bool matches = false;
            // A check record whose second word differs from the expected value ends the walk
            // normally, so no record after it is read.
            ok = CheckPair(c, tag == kTagTypeCheck ? kMagicType1 : kCheckValue8003, &matches);
            ends = ok && !matches;
        } else if (tag == kTagPair) {
            uint32_t first, second;
            ok = c->U32(&first) && c->U32(&second);
        } else if (tag == kTagFile || tag == kTagFolder) {
            std::string name;
            ok = ReadName(c, &name, &ends);
        } else if (tag == kTagLanguage) {
            uint16_t length;
            const uint8_t* bytes;
            ok = c->U16(&length) && c->Take(length, &bytes);
            if (ok) {
                const std::string code(reinterpret_cast<const char*>(bytes), length);
                // A language code longer than seven bytes becomes "Unknown"; shorter codes are
                // looked up by LanguageName.
                CopyText(length <= kMaxLanguageCodeLength ? LanguageName(code) : "Unknown", info->language);
            }
        } else if (TextSlot(tag) != -2) {
            uint16_t length;
            const uint8_t* bytes;
            ok = c->U16(&length) && c->Take(length, &bytes);
            // A text too long for its field is skipped without error, and the field keeps the
            // zeros IdentifyFirmware set.
            if (ok && length < UPGRADE_FIRMWARE_TEXT_SIZE) {
                const int slot = TextSlot(tag);
                DecodeHeaderText(bytes, length, slot < 0 ? info->version : info->texts[slot]);
            }
        } else {
            // An unknown tag is stepped over by its length, so new record kinds do not stop
            // identification.
            ok = SkipSized(c, tag);
        }
        if (!ok)
            return Walk::Truncated;
        if (ends)
            return Walk::Ended;
    }
}

bool IsHexDigit(uint8_t b) {
    return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'f') || (b >= 'A' && b <= 'F');
}

bool IsAlnum(uint8_t b) {
    return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

// "-" four letters or digits "-" four hexadecimal digits, at `dash`, followed by NUL within one character.
bool VersionTailAt(const uint8_t* data, size_t size, size_t dash) {
    // Needs 11 bytes from the dash: "-ABCD-0100" takes 10, and at most one more character may come
    // before the NUL. So "MODEL-ABCD-0100a" followed by NUL passes at its first dash.
    if (dash + 11 > size || data[dash] != '-' || data[dash + 5] != '-')
        return false;
    for (size_t i = 1; i <= 4; ++i)
        if (!IsAlnum(data[dash + i]) || !IsHexDigit(data[dash + 5 + i]))
            return false;
    const size_t after = dash + 10;
    return data[after] == 0 || (after + 1 < size && data[after + 1] == 0);
}

// The NUL-delimited text of a raw image that carries a version tail.
bool FindRawVersion(const uint8_t* data, size_t size, char out[UPGRADE_FIRMWARE_TEXT_SIZE]) {
    // start marks the byte after the last NUL, so the text copied runs from the start of the
    // NUL-delimited string to the NUL after the tail. In "MODEL-ABCD-0100a" the whole string is
    // copied, not only the tail.
    size_t start = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            start = i + 1;
            continue;
        }
        if (!VersionTailAt(data, size, i))
            continue;
        // VersionTailAt has already seen a NUL 10 or 11 bytes after the dash, and that byte lies
        // inside the searched range, so memchr finds a NUL here.
        const size_t end = static_cast<const uint8_t*>(std::memchr(data + i + 10, 0, size - i - 10)) - data;
        const size_t length = end - start;
        if (length >= UPGRADE_FIRMWARE_TEXT_SIZE)
            return false;
        std::memcpy(out, data + start, length);
        out[length] = '\0';
        return true;
    }
    return false;
}

int32_t IdentifyRawImage(const uint8_t* data, size_t size, UpgradeFirmwareInfo* info) {
    info->rawImage = 1;
    const size_t markerLength = sizeof(kRawVersionMarker) - 1;
    const uint8_t* end = data + size;
    // The marker is looked for first, anywhere in the file. The version is the text after it, up
    // to a NUL, the end of the file or the field's size less one, with no further check.
    for (const uint8_t* p = data; size >= markerLength && p <= end - markerLength; ++p) {
        if (std::memcmp(p, kRawVersionMarker, markerLength) != 0)
            continue;
        const uint8_t* text = p + markerLength;
        size_t length = 0;
        while (text + length < end && text[length] != 0 && length < UPGRADE_FIRMWARE_TEXT_SIZE - 1)
            ++length;
        std::memcpy(info->version, text, length);
        info->version[length] = '\0';
        return 0;
    }
    // Without the marker, a raw image must start with a big-endian 32-bit length whose top byte is
    // 0 and which equals the file size minus 5. A 1000-byte file needs a length of 995.
    if (size < 5 || data[0] != 0)
        return UPGRADE_E_FIRMWARE_UNKNOWN;
    const uint32_t length = static_cast<uint32_t>(data[0]) << 24 | static_cast<uint32_t>(data[1]) << 16 |
                            static_cast<uint32_t>(data[2]) << 8 | data[3];
    if (uint64_t{length} + 5 != size)
        return UPGRADE_E_FIRMWARE_UNKNOWN;
    // All bytes, the length included, must add up to 0 modulo 256; otherwise the result is a
    // checksum failure rather than an unknown file.
    uint8_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum = static_cast<uint8_t>(sum + data[i]);
    if (sum != 0)
        return UPGRADE_E_FIRMWARE_CHECKSUM;
    return FindRawVersion(data, size, info->version) ? 0 : UPGRADE_E_FIRMWARE_UNKNOWN;
}

// Little-endian like the record fields, unlike the raw image's big-endian length.
uint32_t Magic(const uint8_t* data) {
    return static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
           static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
}

Walk UnpackRecords(Cursor* c, UnpackSink* sink) {
    std::string folder;
    for (;;) {
        uint16_t tag;
        if (!c->U16(&tag))
            return Walk::Ended;
        bool ok = true;
        bool ends = false;
        bool sinkOk = true;
        if (tag == kTagSkipBlock) {
            uint32_t length;
            // Unlike identification, the unpacking walk always adds a 12-byte trailer to a skip
            // block's length.
            ok = c->U32(&length) && c->Skip(uint64_t{length} + 12);
        } else if (tag == kTagImage) {
            uint32_t length;
            const uint8_t* bytes;
            ok = c->U32(&length) && c->Take(length, &bytes);
            // The sink sees an image only when its bytes were all there; a short image is reported
            // as Truncated, not as a sink failure.
            sinkOk = !ok || sink->Image(bytes, length);
        } else if (tag == kTagTypeCheck || tag == kTagValueCheck) {
            bool matches = false;
            ok = CheckPair(c, tag == kTagTypeCheck ? kMagicType1 : kCheckValue8003, &matches);
            ends = ok && !matches;
        } else if (tag == kTagFolder) {
            std::string name;
            ok = ReadName(c, &name, &ends);
            if (ok && !ends) {
                // Files that follow are reported under the most recent folder record; before any
                // folder record, folder is empty.
                folder = name;
                sinkOk = sink->Folder(name);
            }
        } else if (tag == kTagFile) {
            std::string name;
            ok = ReadName(c, &name, &ends);
            if (ok && !ends) {
                // The file's bytes follow at once in their own record.
                uint16_t dataTag;
                uint32_t length;
                const uint8_t* bytes;
                // A file record that is not followed at once by a complete kTagFileData record
                // counts as truncated.
                ok = c->U16(&dataTag) && dataTag == kTagFileData && c->U32(&length) && c->Take(length, &bytes);
                sinkOk = !ok || sink->File(folder, name, bytes, length);
            }
        } else {
            ok = SkipSized(c, tag);
        }
        if (!ok)
            return Walk::Truncated;
        // A sink that refuses a record stops the walk at once.
        if (!sinkOk)
            return Walk::SinkFailed;
        if (ends)
            return Walk::Ended;
    }
}

} // namespace

int PackageType(uint32_t magic) {
    switch (magic) {
    case kMagicType0: return 0;
    case kMagicType1: return 1;
    case kMagicType2: return 2;
    case kMagicType3a:
    case kMagicType3b:
    case kMagicType3c: return 3;
    default: return -1;
    }
}

int32_t IdentifyFirmware(const uint8_t* data, size_t size, UpgradeFirmwareInfo* info) {
    // info is zeroed first, so any field that has no record reads as empty or 0.
    std::memset(info, 0, sizeof(*info));
    // Fewer than four bytes or an unknown magic sends the file to raw-image identification.
    const int type = size >= 4 ? PackageType(Magic(data)) : -1;
    if (type < 0)
        return IdentifyRawImage(data, size, info);
    info->packageType = static_cast<uint32_t>(type);
    Cursor cursor(data, size, 4);
    // A length beyond the file's end makes the whole file unreadable, not a short package.
    return IdentifyRecords(&cursor, Magic(data), info) == Walk::Ended ? 0 : UPGRADE_E_FIRMWARE_UNKNOWN;
}

int32_t UnpackPackage(const uint8_t* data, size_t size, UnpackSink* sink) {
    // Raw images cannot be unpacked; only data that starts with a package magic is walked.
    if (size < 4 || PackageType(Magic(data)) < 0)
        return UPGRADE_E_UNPACK;
    Cursor cursor(data, size, 4);
    // Truncated and SinkFailed both become UPGRADE_E_UNPACK, and whatever the sink took before
    // that stays with it.
    return UnpackRecords(&cursor, sink) == Walk::Ended ? 0 : UPGRADE_E_UNPACK;
}

bool ReadFirmwareFile(const char* path, std::vector<uint8_t>* out) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // Only regular files of at most kMaxFirmwareFileSize bytes are read, and the whole file is
    // held in memory.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= kMaxFirmwareFileSize;
    if (ok) {
        out->resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (ok && done < out->size()) {
            const ssize_t n = read(fd, out->data() + done, out->size() - done);
            // Reaching end of file before st_size bytes, or any read error, fails the read.
            ok = n > 0;
            if (ok)
                done += static_cast<size_t>(n);
        }
    }
    close(fd);
    return ok;
}

} // namespace upgrade

int32_t UpgradeLib_GetFirmwareInfo(const char* path, UpgradeFirmwareInfo* info) {
    if (!path || !info)
        return UPGRADE_E_BAD_ARGUMENT;
    std::vector<uint8_t> data;
    // An unreadable file leaves info zeroed, so the caller sees no fields from an earlier call.
    if (!upgrade::ReadFirmwareFile(path, &data)) {
        std::memset(info, 0, sizeof(*info));
        return UPGRADE_E_FIRMWARE_OPEN;
    }
    return upgrade::IdentifyFirmware(data.data(), data.size(), info);
}

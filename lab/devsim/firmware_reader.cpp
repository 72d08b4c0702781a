/*
 * Reads at most the first 1 MiB of a file and finds its version by one of three layouts, tried in
 * order. The first four bytes, read as a little-endian magic, pick the package layout. If that
 * fails there is a marker search, and then the checksum form's header. A Cursor reads
 * little-endian values from the head bytes. Package records are walked tag by tag by their own
 * lengths until tag 1, whose bytes are un-offset per index.
 */
#include "lab/devsim/firmware_reader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "brand/brand.h"
#include "lab/devsim/firmware_records.h"

namespace devsim {
namespace {

// Raw-image version texts longer than this are cut.
constexpr size_t kMaxVersionLength = 31;
constexpr char kMarker[] = "_FV_HEAD_:";
// Only the head of a file is read: the version stands before the bulk in every layout.
constexpr size_t kHeadBytes = 1 << 20;

struct Cursor {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;

    // Written as a subtraction so the sum cannot overflow. `at` never passes the size because each
    // read is checked first.
    bool Has(uint64_t count) const { return count <= bytes.size() - at; }
    // Least significant byte first: the bytes 34 12 at width 2 give 0x1234. Callers check Has
    // first.
    uint32_t Little(int width) {
        uint32_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = value << 8 | bytes[at + static_cast<size_t>(i)];
        at += static_cast<size_t>(width);
        return value;
    }
};

bool IsPackageMagic(uint32_t magic) {
    if (magic == kPackageType0Magic || magic == kPackageType1Magic || magic == kPackageType2Magic)
        return true;
    for (uint32_t type3 : kPackageType3Magics) {
        if (magic == type3)
            return true;
    }
    return false;
}

// Walks the outer records up to the first version record.
bool PackageVersion(const std::vector<uint8_t>& bytes, uint32_t magic, std::string* version) {
    // Starts past the four-byte magic.
    Cursor cursor{bytes, 4};
    while (cursor.Has(2)) {
        const uint16_t tag = static_cast<uint16_t>(cursor.Little(2));
        // Tag 0 and tags from 0x8000 have a 32-bit length. All others, tag 1 among them, have a
        // 16-bit length.
        const int lengthWidth = tag >= kImageTag || tag == kSkippedBlockTag ? 4 : 2;
        if (!cursor.Has(static_cast<uint64_t>(lengthWidth)))
            return false;
        uint64_t length = cursor.Little(lengthWidth);
        if (tag == kSkippedBlockTag)
            length += magic == kShortBlockMagic ? 4 : 12;
        // A record that runs past the bytes read ends the walk, so the version must lie within the
        // head.
        if (!cursor.Has(length))
            return false;
        if (tag == kVersionTag) {
            version->clear();
            for (size_t i = 0; i < length; ++i) {
                const unsigned offset = brand::kFirmwareTextOffsetStart + static_cast<unsigned>(i);
                // Undoes EncodeHeaderText: byte i minus (start + i), modulo 256.
                version->push_back(static_cast<char>((bytes[cursor.at + i] - offset) & 0xFF));
            }
            return true;
        }
        cursor.at += static_cast<size_t>(length);
    }
    return false;
}

// The text from `from` up to a NUL (or the end), at most kMaxVersionLength bytes.
std::string TextAt(const std::vector<uint8_t>& bytes, size_t from) {
    std::string text;
    for (size_t i = from; i < bytes.size() && bytes[i] != 0 && text.size() < kMaxVersionLength; ++i)
        text.push_back(static_cast<char>(bytes[i]));
    return text;
}

} // namespace

bool ReadFirmwareVersion(const std::string& path, std::string* version) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes;
    // A short or missing file leaves fewer bytes (0 for a missing one), and a missing file returns
    // false below.
    bytes.resize(kHeadBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() < 4)
        return false;
    Cursor head{bytes, 0};
    const uint32_t magic = head.Little(4);
    // Once the magic names a package, the raw layouts are not tried, even when no version record
    // is found.
    if (IsPackageMagic(magic))
        return PackageVersion(bytes, magic, version);
    const std::string marker(kMarker);
    // Built from the char array, so the marker's terminating NUL is not part of the search.
    const auto found = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    if (found != bytes.end()) {
        *version = TextAt(bytes, static_cast<size_t>(found - bytes.begin()) + marker.size());
        // A marker followed straight by a NUL counts as no version, and the checksum form is not
        // tried.
        return !version->empty();
    }
    // The checksum form: the big-endian length, a NUL, the version, a NUL.
    if (bytes.size() > 5 && bytes[0] == 0 && bytes[4] == 0) {
        *version = TextAt(bytes, 5);
        // Two adjacent NULs give an empty text, which counts as no version.
        return !version->empty();
    }
    return false;
}

} // namespace devsim

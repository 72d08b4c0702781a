// Firmware files for fixtures and benchmarks: packages of the four types and raw images of both forms, in
// the layouts lab/README.md describes ("Firmware files"). The records themselves are in firmware_records.h,
// for a test that needs a layout of its own.
#ifndef SETROVA_LAB_DEVSIM_FIRMWARE_WRITER_H
#define SETROVA_LAB_DEVSIM_FIRMWARE_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

#include "lab/devsim/firmware_bytes.h"
#include "lab/devsim/firmware_records.h"

namespace devsim {

enum class FirmwareKind {
    kPackage0,
    kPackage1,
    kPackage2,
    kPackage3,
    kRawMarker,   // "_FV_HEAD_:" and the version, amid pseudo-random bytes
    kRawChecksum, // big-endian length, the version between NULs, pseudo-random bytes, a zero-sum byte
};

// Faults that need a change to the structure; faulty names, texts and codes are given as values.
enum class FirmwareFault {
    kNone,
    kBadChecksum, // raw checksum form: the bytes add up to 1 modulo 256
    kTruncated,   // packages and the checksum form: the last byte is cut off
};

struct HeaderText {
    uint16_t tag;
    std::string text;
};

// A folder (tag 7) or a file (tags 6 and 0x8002) of a type-2 package; a file lands in the folder of the
// last folder entry before it.
struct PackageEntry {
    bool isFolder;
    std::string name;
    std::string content; // of a file
};

struct FirmwareRecipe {
    FirmwareKind kind = FirmwareKind::kPackage0;
    uint32_t type3Magic = kPackageType3Magics[0];
    std::string version = "PN2100-SETR-0104a"; // tag 1, or the raw image's version text
    std::string model;                         // tag 2 when not empty
    std::vector<HeaderText> texts;             // further header texts, after tags 1 and 2
    std::string language = "en";               // tag 8 when not empty
    std::string imageVersion;                  // the image's own tag 1 when not empty
    std::vector<PackageEntry> entries;         // type 2 only
    // The file's size before any cut: the pseudo-random bulk grows to reach it. A smaller size (0 too)
    // gives the smallest file of the layout.
    uint64_t size = 0;
    uint64_t markerOffset = 0; // raw marker form: pseudo-random bytes before "_FV_HEAD_:"
    FirmwareFault fault = FirmwareFault::kNone;
};

// False with a reason when the recipe asks for what the format cannot hold (a fault of another kind, entries
// outside a type-2 package, a bad type-3 magic, a size past the format's lengths).
bool BuildFirmware(const FirmwareRecipe& recipe, FirmwareBytes* out, std::string* error);
bool WriteFirmware(const FirmwareRecipe& recipe, const std::string& path, std::string* error);

// The command-line names: pkg0 ... pkg3, raw-marker, raw-sum; none, bad-sum, truncated.
bool ParseFirmwareKind(const std::string& name, FirmwareKind* kind);
bool ParseFirmwareFault(const std::string& name, FirmwareFault* fault);

} // namespace devsim

#endif

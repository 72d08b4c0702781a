// The firmware file formats: packages (a magic, then tagged records) and raw images, read from memory. The
// identification and the unpacking walk the same records; every length is checked against the bytes left
// before it is used.
#ifndef SETROVA_UPGRADE_FIRMWARE_FORMAT_H
#define SETROVA_UPGRADE_FIRMWARE_FORMAT_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "upgrade/upgrade_lib.h"

namespace upgrade {

constexpr uint32_t kMagicType0 = 0xF51614DEu;
constexpr uint32_t kMagicType1 = 0x8C3937BFu;
constexpr uint32_t kMagicType2 = 0xB80425A3u;
constexpr uint32_t kMagicType3a = 0x27051956u;
constexpr uint32_t kMagicType3b = 0x30BCD8F4u;
constexpr uint32_t kMagicType3c = 0x76B539A9u; // its tag 0 skips 4 bytes fewer when identified
constexpr uint32_t kCheckValue8003 = 0x51F0ED49u;
constexpr size_t kMaxRecordNameLength = 4095;
// The largest firmware file read: far above any device's flash.
constexpr size_t kMaxFirmwareFileSize = 256u << 20;

// What unpacking a package of type 2 produces, in record order. Each returns false to fail the unpacking.
class UnpackSink {
  public:
    virtual ~UnpackSink() = default;
    virtual bool Image(const uint8_t* bytes, size_t size) = 0;
    virtual bool Folder(const std::string& name) = 0;
    // `folder`: the name of the last Folder ("" before one).
    virtual bool File(const std::string& folder, const std::string& name, const uint8_t* bytes, size_t size) = 0;
};

// The package type of a magic, or -1 for a raw image.
int PackageType(uint32_t magic);
// 0, UPGRADE_E_FIRMWARE_UNKNOWN or UPGRADE_E_FIRMWARE_CHECKSUM; *info is filled from scratch.
int32_t IdentifyFirmware(const uint8_t* data, size_t size, UpgradeFirmwareInfo* info);
// Walks a package's records for unpacking: 0 or UPGRADE_E_UNPACK (a truncated record, a file without its
// data, or a sink that failed).
int32_t UnpackPackage(const uint8_t* data, size_t size, UnpackSink* sink);
// The whole file, up to kMaxFirmwareFileSize; false when it cannot be read or is larger.
bool ReadFirmwareFile(const char* path, std::vector<uint8_t>* out);
// The language name of a code of a header record; "Unknown" when the table has none.
const char* LanguageName(const std::string& code);

} // namespace upgrade

#endif

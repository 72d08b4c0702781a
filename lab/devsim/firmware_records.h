// The records of a firmware package, one encoder each: written from the file format's description alone,
// with no code shared with the client that reads them, so a misreading is not mirrored on both sides.
// Names and texts are written as given, unchecked: a hostile name, an over-long text or an unknown
// language code is a fixture like any other.
#ifndef SETROVA_LAB_DEVSIM_FIRMWARE_RECORDS_H
#define SETROVA_LAB_DEVSIM_FIRMWARE_RECORDS_H

#include <cstdint>
#include <string>

#include "lab/devsim/firmware_bytes.h"

namespace devsim {

// The first four bytes of a package select its type.
constexpr uint32_t kPackageType0Magic = 0xF51614DE; // also the first bytes of every image
constexpr uint32_t kPackageType1Magic = 0x8C3937BF;
constexpr uint32_t kPackageType2Magic = 0xB80425A3;
constexpr uint32_t kPackageType3Magics[3] = {0x27051956, 0x30BCD8F4, 0x76B539A9};
// The type-3 magic whose tag-0 record is followed by 8 bytes fewer.
constexpr uint32_t kShortBlockMagic = 0x76B539A9;

// Record tags.
constexpr uint16_t kSkippedBlockTag = 0;
constexpr uint16_t kVersionTag = 1;
constexpr uint16_t kLanguageTag = 8;
constexpr uint16_t kFileNameTag = 6;
constexpr uint16_t kFolderTag = 7;
constexpr uint16_t kImageTag = 0x8000;
constexpr uint16_t kSubPackageTag = 0x8001; // its value must be kPackageType1Magic
constexpr uint16_t kFileContentTag = 0x8002;
constexpr uint16_t kSignatureTag = 0x8003;  // its value must be kSignatureValue
constexpr uint16_t kPlainCheckTag = 0x8005; // any value
constexpr uint32_t kSignatureValue = 0x51F0ED49;
// Readers skip an unknown tag from 0x8000 by its 32-bit length: the generator keeps an image's bulk there.
constexpr uint16_t kImageBodyTag = 0x8004;

// The magic, little-endian.
void AppendMagic(FirmwareBytes* out, uint32_t magic);

// Tag 0: a 32-bit length L, then L + 12 bytes (L + 4 in a package of kShortBlockMagic) that readers skip.
// The skipped bytes count up from 0 (mod 256).
void AppendSkippedBlock(FirmwareBytes* out, uint32_t packageMagic, uint32_t length);

// A header text (tags 1 to 5, 9 and 10): a 16-bit length and the text, each byte offset as brand.h's
// kFirmwareTextOffsetStart tells. EncodeHeaderText gives the stored bytes alone.
std::string EncodeHeaderText(const std::string& text);
void AppendHeaderText(FirmwareBytes* out, uint16_t tag, const std::string& text);

// Tag 8: a 16-bit length and the language code as it stands.
void AppendLanguage(FirmwareBytes* out, const std::string& code);

// Tags 0x8001, 0x8003 and 0x8005: a 32-bit 4 and a 32-bit value. Read as two values the second is the
// check value; skipped by its length, the record is the same eight bytes.
void AppendCheckRecord(FirmwareBytes* out, uint16_t tag, uint32_t value);

// Tag 0x8000: a 32-bit length and the image (which should begin with kPackageType0Magic).
void AppendImage(FirmwareBytes* out, const FirmwareBytes& image);

// Any tag from 0x8000 with a 32-bit length and `size` pseudo-random bytes (an image's bulk).
void AppendNoiseRecord(FirmwareBytes* out, uint16_t tag, uint64_t size);

// Tag 7: a 16-bit length and the folder name.
void AppendFolder(FirmwareBytes* out, const std::string& name);

// Tag 6 with a 16-bit length and the file name, then tag 0x8002 with a 32-bit length and the content.
void AppendFile(FirmwareBytes* out, const std::string& name, const std::string& content);

} // namespace devsim

#endif

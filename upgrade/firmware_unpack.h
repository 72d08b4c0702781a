// Prepares the files to send in the run's private folder: a package of type 2 unpacked (its image as
// "flash.bin", its folders and files where the records say), anything else written whole as "flash.bin"
// (type 0 and raw images) or "flash.pkg" (types 1 and 3).
#ifndef SETROVA_UPGRADE_FIRMWARE_UNPACK_H
#define SETROVA_UPGRADE_FIRMWARE_UNPACK_H

#include <stddef.h>
#include <stdint.h>

#include "upgrade/upgrade_lib.h"

namespace upgrade {

// The names the files to send get in the private folder and on the device.
constexpr char kImageFileName[] = "flash.bin";
constexpr char kPackageFileName[] = "flash.pkg";

// Whether `info` describes a package of type 2, whose records are unpacked into files; anything else is
// sent whole under SentWholeName.
bool IsUnpackedPackage(const UpgradeFirmwareInfo& info);
const char* SentWholeName(const UpgradeFirmwareInfo& info);

// 0, UPGRADE_E_UNPACK (type 2: a bad record or unsafe name, or a write that failed) or
// UPGRADE_E_FILE_WRITE (the whole file could not be written).
int32_t PrepareFiles(const uint8_t* data, size_t size, const UpgradeFirmwareInfo& info, int folderFd);

} // namespace upgrade

#endif

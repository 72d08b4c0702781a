// What a firmware file would put on the device, without writing anything: the entries of a package of type
// 2 in record order, or the one file that anything else is sent as. For `setrova-cli fw-info`.
#ifndef SETROVA_UPGRADE_FIRMWARE_CONTENTS_H
#define SETROVA_UPGRADE_FIRMWARE_CONTENTS_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "upgrade/upgrade_lib.h"

namespace upgrade {

struct FirmwareEntry {
    std::string name;   // "flash.bin", a folder's name, or "folder/file"; as the package spells it
    bool folder = false;
    uint64_t size = 0;  // of a file
    bool safe = true;   // false: a name the unpacking refuses (absolute, "..", CR, LF or NUL)
};

// The entries of `data`, identified as `info`. 0, or UPGRADE_E_UNPACK when the package's records are broken
// (the entries before the break are kept).
int32_t ListFirmwareContents(const uint8_t* data, size_t size, const UpgradeFirmwareInfo& info,
                             std::vector<FirmwareEntry>* entries);

} // namespace upgrade

#endif

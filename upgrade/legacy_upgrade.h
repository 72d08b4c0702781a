// The firmware upgrade of a legacy device (families 1 to 4), known by the configuration text its device
// information came from. The firmware goes whole to the FTP root as "flash.<ext>" ("flashall.<ext>" for a
// full image). A model that takes the setparam form (third character a digit of 4 or higher, or the one
// listed legacy model) is restarted with "System_reset=5" and afterwards told to keep its network settings
// (or, when it took its address at start, to go on doing so); an older model whose config.ini has a
// "reset system" item is restarted by an uploaded config.ini asking for it, and a second one ends the
// request.
#ifndef SETROVA_UPGRADE_LEGACY_UPGRADE_H
#define SETROVA_UPGRADE_LEGACY_UPGRADE_H

#include <stdint.h>

#include <string>

#include "upgrade/upgrade_lib.h"

struct UpgradeLib;

namespace upgrade {

class PrivateFolder;

// What the upgrade knows of a legacy device.
struct LegacyDevice {
    bool present = false;  // the device is a legacy one
    bool setparam = false; // it takes the setparam form
    std::string model;
    std::string configText; // its config.ini as read with the device information
};

// A legacy device when `configText` (the text the device information came from; empty for the getparam
// forms) names a legacy model line: by its SYSTEM "model name", else by the version's part before "-".
LegacyDevice LegacyDevice_Of(const std::string& configText, const UpgradeDeviceInfo& info);

// The name the firmware file `firmwarePath` is sent under: "flash." and its extension ("bin" when it has
// none that is letters and digits), "flashall." for a file whose own name starts with "flashall".
std::string LegacyWorkFileName(const std::string& firmwarePath);

// The run of a legacy device once its work file is in `folder`: upload, restart, wait, network settings,
// end. 0 or the first failure's code.
int32_t LegacyUpgrade(const UpgradeLib& lib, const PrivateFolder& folder, const char* macText);

} // namespace upgrade

#endif

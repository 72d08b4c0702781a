// The firmware upgrade of one device through its server keeper: what the upgrade dialog's worker and the
// CLI call once the keeper has logged in. A failure is appended to "UpgradeFail.log" in the program's state
// folder.
#ifndef SETROVA_UPGRADE_DEVICE_H
#define SETROVA_UPGRADE_DEVICE_H

#include <stdint.h>

#include <string>

#include "keeper/server_keeper.h"
#include "upgrade/upgrade_lib.h"

namespace upgrade {

struct DeviceUpgradeOptions {
    UpgradeProgressCallback progress = nullptr; // required
    void* userData = nullptr;
    // The HTTP requests and the FTP session run on it. Null: the run makes a service of its own, so devices
    // upgraded at once each move their data on a thread of their own (16 uploads on one service thread ran
    // at half the speed of 16 curl processes).
    AsyncService* service = nullptr;
    UpgradeWaits waits{};                       // all zero: the program's durations
    std::string failLogFolder;                  // empty: the state folder
};

// Initialise, connect with the keeper's address, user, password and HTTP port, upgrade with `firmwarePath`
// and the keeper's MAC, release. 0 or the first failure's code (also appended to the fail log).
int32_t UpgradeDevice(const CServerKeeper& keeper, const std::string& firmwarePath,
                      const DeviceUpgradeOptions& options);

// The text of a code UpgradeDevice returned: the upgrade's own codes, the FTP client's and the device HTTP
// client's (which names the porting layer's too). Never NULL.
const char* UpgradeDevice_ResultText(int32_t code);

// Appends "Time [<local date and time>] SCODE:[<code in hex>]\n" to folder/UpgradeFail.log in one write.
bool AppendUpgradeFailure(const std::string& folder, int32_t code);

} // namespace upgrade

#endif

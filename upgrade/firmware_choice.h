// The checks of a chosen firmware file against the devices to upgrade, shared by the upgrade dialog and
// `setrova-cli upgrade`. GUI-free: the outcome names what to tell the user, the front end shows it.
#ifndef SETROVA_UPGRADE_FIRMWARE_CHOICE_H
#define SETROVA_UPGRADE_FIRMWARE_CHOICE_H

#include <stdint.h>

#include <string>

#include "upgrade/upgrade_lib.h"

namespace upgrade {

enum class FirmwareChoice {
    kAccept,         // the firmware fits: upgrade with it
    kModelUnmatched, // another model: "The model is unmatched."
    kInvalid,        // a version text without "-", or a file that is no firmware
    kMajorOlder,     // an older major number: refused without asking
    kOlderAsk,       // older, same major number: upgrade only when the user says Yes
};

// Compares the firmware's version text `version` with the first device's device name text `deviceName`
// (which carries the device's firmware version, "MODEL-ABCD-0100a"):
// - the first six characters must be equal, else kModelUnmatched;
// - both need a "-", else kInvalid;
// - the segments after the first "-" must agree in their first four characters (two with
//   `derivativeBrand`), else kModelUnmatched;
// - from the last "-" on, the dash and the two major digits of the firmware must not be smaller than the
//   device's (kMajorOlder), and when the whole tail is smaller the answer is kOlderAsk.
// Texts compare byte by byte, as unsigned characters.
FirmwareChoice CheckFirmwareChoice(const std::string& version, const std::string& deviceName,
                                   bool derivativeBrand);

// Identifies the file at `path` and checks its version text as above. *version gets the file's version
// text (empty when the file could not be identified, which gives kInvalid).
FirmwareChoice CheckFirmwareFile(const std::string& path, const std::string& deviceName, bool derivativeBrand,
                                 std::string* version);

// Identifies the file at `path`: 0 with *info filled and *version its version text, or the identification's
// code (UPGRADE_E_FIRMWARE_OPEN, _UNKNOWN, _CHECKSUM).
int32_t IdentifyFirmwareFile(const std::string& path, UpgradeFirmwareInfo* info, std::string* version);

// The caption and text of what the front ends show for an outcome other than kAccept, in the program's
// own language (the GUI translates them): "Invalid Firmware" with its three refusals, and "Upgrade to older
// firmware" with the question of kOlderAsk. Empty texts for kAccept.
const char* FirmwareChoice_Caption(FirmwareChoice choice);
const char* FirmwareChoice_Text(FirmwareChoice choice);

} // namespace upgrade

#endif

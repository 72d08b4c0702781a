/*
 * Decides whether a firmware file may be offered for a device by comparing its version text with
 * the device's name text, and gives a caption and message for each outcome. CheckFirmwareFile
 * first identifies the file through UpgradeLib_GetFirmwareInfo and then passes the version it read
 * to CheckFirmwareChoice. The Caption and Text functions only map an outcome to a fixed string
 * marked with N_, which the front end shows.
 */
#include "upgrade/firmware_choice.h"

#include <algorithm>
#include <cstring>

#include "prompt/user_prompt.h"

namespace upgrade {
namespace {

constexpr size_t kModelPrefixLength = 6;
constexpr size_t kProductCodeLength = 4;
constexpr size_t kDerivativeProductCodeLength = 2;
constexpr size_t kMajorLength = 3; // the last "-" and the two major digits

// strncmp over unsigned bytes: a shorter text is smaller when it is a prefix of the other.
int CompareBytes(const std::string& a, size_t aFrom, const std::string& b, size_t bFrom, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const int x = aFrom + i < a.size() ? static_cast<unsigned char>(a[aFrom + i]) : 0;
        const int y = bFrom + i < b.size() ? static_cast<unsigned char>(b[bFrom + i]) : 0;
        if (x != y)
            return x - y;
        if (x == 0)
            return 0;
    }
    return 0;
}

} // namespace

FirmwareChoice CheckFirmwareChoice(const std::string& version, const std::string& deviceName,
                                   bool derivativeBrand) {
    // Model prefix: the first six bytes of both texts must agree, and a text shorter than six
    // bytes is padded with zeros.
    if (CompareBytes(version, 0, deviceName, 0, kModelPrefixLength) != 0)
        return FirmwareChoice::kModelUnmatched;
    const size_t versionDash = version.find('-');
    const size_t deviceDash = deviceName.find('-');
    if (versionDash == std::string::npos || deviceDash == std::string::npos)
        return FirmwareChoice::kInvalid;
    // The product code after the first dash is compared over 4 bytes, or only 2 for a derivative
    // brand. So "X-ABCD-…" and "X-ABEF-…" match only with derivativeBrand.
    const size_t codeLength = derivativeBrand ? kDerivativeProductCodeLength : kProductCodeLength;
    if (CompareBytes(version, versionDash + 1, deviceName, deviceDash + 1, codeLength) != 0)
        return FirmwareChoice::kModelUnmatched;
    const size_t versionTail = version.rfind('-');
    const size_t deviceTail = deviceName.rfind('-');
    // Major check over the last dash and two digits: a firmware tail of "-0099z" against a device
    // tail of "-0100a" compares "-00" with "-01", which is negative, so the result is kMajorOlder
    // with no question asked.
    if (CompareBytes(version, versionTail, deviceName, deviceTail, kMajorLength) < 0)
        return FirmwareChoice::kMajorOlder;
    // Taking the longer tail makes the comparison run to the end of both texts. Firmware "-0100a"
    // against device "-0100b" gives 'a' - 'b' < 0, so the user is asked. Equal or newer tails fall
    // through to kAccept.
    const size_t wholeTail = std::max(version.size() - versionTail, deviceName.size() - deviceTail);
    if (CompareBytes(version, versionTail, deviceName, deviceTail, wholeTail) < 0)
        return FirmwareChoice::kOlderAsk;
    return FirmwareChoice::kAccept;
}

int32_t IdentifyFirmwareFile(const std::string& path, UpgradeFirmwareInfo* info, std::string* version) {
    *info = UpgradeFirmwareInfo{};
    version->clear();
    const int32_t result = UpgradeLib_GetFirmwareInfo(path.c_str(), info);
    // version is filled only on success and stays cleared otherwise. strnlen bounds the copy when
    // the info text fills its whole array.
    if (result == 0)
        version->assign(info->version, strnlen(info->version, sizeof(info->version)));
    return result;
}

FirmwareChoice CheckFirmwareFile(const std::string& path, const std::string& deviceName, bool derivativeBrand,
                                 std::string* version) {
    UpgradeFirmwareInfo info;
    // A file that is no firmware would otherwise reach the checks with an empty version and be called
    // another model; it is an invalid firmware.
    if (IdentifyFirmwareFile(path, &info, version) != 0)
        return FirmwareChoice::kInvalid;
    return CheckFirmwareChoice(*version, deviceName, derivativeBrand);
}

const char* FirmwareChoice_Caption(FirmwareChoice choice) {
    switch (choice) {
    case FirmwareChoice::kAccept:
        // kAccept needs no prompt, so both functions give an empty string for it.
        return "";
    case FirmwareChoice::kOlderAsk:
        return N_("Upgrade to older firmware");
    default:
        return N_("Invalid Firmware");
    }
}

const char* FirmwareChoice_Text(FirmwareChoice choice) {
    switch (choice) {
    case FirmwareChoice::kAccept:
        return "";
    case FirmwareChoice::kModelUnmatched:
        return N_("The model is unmatched.");
    case FirmwareChoice::kInvalid:
        return N_("Invalid firmware, please choose another one");
    case FirmwareChoice::kMajorOlder:
        return N_("The selected firmware major number is older than the current one, camera cannot be upgraded "
                  "use this firmware.");
    case FirmwareChoice::kOlderAsk:
        return N_("The firmware you selected is older than the current one, do you really want to select this "
                  "firmware?");
    }
    return "";
}

} // namespace upgrade

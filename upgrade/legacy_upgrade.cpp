#include "upgrade/legacy_upgrade.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "brand/brand.h"
#include "brand/legacy_models.h"
#include "devctl/legacy/config_ini.h"
#include "devctl/legacy/legacy_system_cgi.h"
#include "upgrade/private_folder.h"
#include "upgrade/upgrade_context.h"

namespace upgrade {
namespace {

constexpr size_t kProductLinePrefixLength = 2;
// An extension longer than this, or of other characters than letters and digits, is not taken.
constexpr size_t kMaxExtensionLength = 8;
constexpr char kDefaultExtension[] = "bin";
constexpr char kFullImagePrefix[] = "flashall";
constexpr char kConfigFileName[] = "config.ini";

constexpr char kSystem[] = "SYSTEM";
constexpr char kNetwork[] = "NETWORK";
constexpr char kModelName[] = "model name";
constexpr char kResetSystem[] = "reset system";
constexpr char kSubnetMask[] = "subnet mask";
constexpr char kRouter[] = "router";

constexpr char kResetUrl[] = "/cgi-bin/admin/setparam.cgi?System_reset=5";
constexpr char kKeepNetworkUrl[] = "/cgi-bin/admin/setparam.cgi?Network_resetip=0";
constexpr char kDefaultSubnet[] = "&Network_subnet=255.255.255.0";
constexpr char kRouterPrefix[] = "&Network_router=";
constexpr char kAddressAtStartUrl[] = "/cgi-bin/admin/setparam.cgi?Network_resetip=1&System_reset=1";

// The older models' config.ini uploads: the restart with the firmware's installation, and its end, whose
// two values are filled in.
constexpr char kResetAskedText[] = "[SYSTEM]\n<reset system>\nYES\n[NETWORK]\n<install enabled>\nYES\n";
constexpr char kResetEndedFormat[] = "[SYSTEM]\n<reset system>\n%s\n\n[NETWORK]\n<install enabled>\n%s\n";

std::string ConfigValue(const std::string& text, const char* section, const char* item) {
    std::string value;
    if (ConfigIni_GetValue(text, section, item, CONFIG_INI_NO_INDEX, &value) != 0)
        value.clear();
    return value;
}

bool HasConfigItem(const std::string& text, const char* section, const char* item) {
    std::string value;
    return ConfigIni_GetValue(text, section, item, CONFIG_INI_NO_INDEX, &value) == 0;
}

// Uploads `text` as config.ini to the FTP root.
int32_t UploadConfig(const UpgradeLib& lib, const char* text) {
    PrivateFolder folder;
    if (!folder.Create())
        return UPGRADE_E_FILE_WRITE;
    if (!WriteFileAt(folder.Fd(), kConfigFileName, reinterpret_cast<const uint8_t*>(text), std::strlen(text)))
        return UPGRADE_E_FILE_WRITE;
    FtpSession* session = nullptr;
    int32_t result = LoginFtp(lib, &session);
    if (result == 0) {
        FtpRequest request{};
        request.dataType = 'I';
        std::snprintf(request.path, sizeof(request.path), "%s/%s", folder.Path().c_str(), kConfigFileName);
        result = FtpClient_TransferWait(FTP_CMD_STOR, session, &request, nullptr, 0, nullptr);
    }
    if (session)
        FtpClient_Release(&session);
    TraceCode(lib, "UPG_LEGACY_CONFIG_UPLOAD", result);
    return result;
}

// After the restart of a model of the setparam form: a device that keeps its network settings is told so
// again, with a subnet and router where config.ini had none; one that took its address at start goes on
// doing so.
int32_t SetNetworkAfterRestart(const UpgradeLib& lib) {
    if (lib.info.resetAddress == 0)
        return RequestDevice(lib, kAddressAtStartUrl);
    std::string url = kKeepNetworkUrl;
    if (ConfigValue(lib.legacy.configText, kNetwork, kSubnetMask).empty())
        url += kDefaultSubnet;
    if (ConfigValue(lib.legacy.configText, kNetwork, kRouter).empty())
        url += std::string(kRouterPrefix) + lib.device.address;
    return RequestDevice(lib, url.c_str());
}

// Once the restart was asked for (`asked`: 0 or the failure of asking), the wait for the device.
int32_t WaitAfterAsking(const UpgradeLib& lib, int32_t asked, const char* macText) {
    if (asked != 0)
        return asked;
    Report(lib, UPGRADE_STEP_RESTART);
    return WaitForDevice(lib, macText);
}

// The end of an older model's upgrade: no more reset, and "install enabled" back as the device had it
// before, so that a device taking its address at start goes on doing so (an end that always turned it off
// would leave such a device on an old fixed address). One product line spells its words in title case.
std::string ResetEndedText(const UpgradeLib& lib) {
    const bool titleCase =
        strncasecmp(lib.legacy.model.c_str(), brand::kLegacyTitleCaseConfigPrefix, kProductLinePrefixLength) == 0;
    const char* no = titleCase ? "No" : "NO";
    const char* yes = titleCase ? "Yes" : "YES";
    const char* install = lib.info.resetAddress == 0 ? yes : no;
    char text[sizeof kResetEndedFormat + 8];
    std::snprintf(text, sizeof text, kResetEndedFormat, no, install);
    return text;
}

} // namespace

LegacyDevice LegacyDevice_Of(const std::string& configText, const UpgradeDeviceInfo& info) {
    LegacyDevice device;
    if (configText.empty())
        return device;
    std::string model = ConfigValue(configText, kSystem, kModelName);
    if (model.empty()) {
        const char* dash = std::strchr(info.firmwareVersion, '-');
        model.assign(info.firmwareVersion, dash ? static_cast<size_t>(dash - info.firmwareVersion)
                                                : strnlen(info.firmwareVersion, sizeof(info.firmwareVersion)));
    }
    // The old model names go by their successors' rows, as everywhere a legacy model is looked up.
    std::vector<char> corrected(model.begin(), model.end());
    corrected.push_back('\0');
    brand::CorrectLegacyModelName(corrected.data(), corrected.size());
    model = corrected.data();
    if (brand::FindLegacyModel(model.c_str()) == nullptr)
        return device;
    device.present = true;
    device.setparam = LegacySystemCgi_TakesSetparamForm(model.c_str()) != 0;
    device.model = model;
    device.configText = configText;
    return device;
}

std::string LegacyWorkFileName(const std::string& firmwarePath) {
    const size_t slash = firmwarePath.find_last_of('/');
    const std::string name = slash == std::string::npos ? firmwarePath : firmwarePath.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    const bool plain = !extension.empty() && extension.size() <= kMaxExtensionLength &&
                       std::all_of(extension.begin(), extension.end(),
                                   [](unsigned char c) { return std::isalnum(c) != 0; });
    if (!plain)
        extension = kDefaultExtension;
    const bool fullImage = strncasecmp(name.c_str(), kFullImagePrefix, std::strlen(kFullImagePrefix)) == 0;
    return std::string(fullImage ? "flashall." : "flash.") + extension;
}

int32_t LegacyUpgrade(const UpgradeLib& lib, const PrivateFolder& folder, const char* macText) {
    int32_t result = SendFolder(lib, folder, false);
    if (result != 0)
        return result;
    Report(lib, UPGRADE_STEP_RESTART);
    if (lib.legacy.setparam) {
        result = WaitAfterAsking(lib, RequestDevice(lib, kResetUrl), macText);
        if (result != 0)
            return result;
        result = SetNetworkAfterRestart(lib);
        TraceCode(lib, "UPG_LEGACY_NETWORK", result);
        return result;
    }
    // An older model restarts by config.ini only where its configuration has the item for it.
    if (!HasConfigItem(lib.legacy.configText, kSystem, kResetSystem))
        return 0;
    result = WaitAfterAsking(lib, UploadConfig(lib, kResetAskedText), macText);
    if (result != 0)
        return result;
    return UploadConfig(lib, ResetEndedText(lib).c_str());
}

} // namespace upgrade

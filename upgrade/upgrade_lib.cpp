// The library context and one upgrade run.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "upgrade/device_info.h"
#include "upgrade/firmware_format.h"
#include "upgrade/firmware_unpack.h"
#include "upgrade/private_folder.h"
#include "upgrade/upgrade_context.h"

namespace upgrade {
namespace {

// Used as the FTP user when the device's user name is empty.
constexpr char kDefaultFtpUser[] = "root";
constexpr char kRestartUrl[] = "/cgi-bin/admin/setparam.cgi?system_reset=5";
// Replies are read into 1024 bytes and then dropped, so a longer body fails the request.
constexpr uint32_t kRequestReplySize = 1024;

// The FTP part and what follows it, once the files are ready in `folder`.
int32_t SendAndRestart(const UpgradeLib& lib, const UpgradeFirmwareInfo& firmware, const PrivateFolder& folder,
                       const char* macText) {
    // The unpacked-package check drives both the removal of old files before the upload and the
    // restart request after it. Any other firmware stops after the upload's restart report.
    const bool unpacked = upgrade::IsUnpackedPackage(firmware);
    int32_t result = SendFolder(lib, folder, unpacked);
    if (result != 0)
        return result;
    // Reported even when no restart request follows.
    Report(lib, UPGRADE_STEP_RESTART);
    if (!unpacked)
        return 0;
    result = RequestDevice(lib, kRestartUrl);
    if (result != 0)
        return result;
    // Reported a second time once the restart request has succeeded, before the wait for the
    // device to return.
    Report(lib, UPGRADE_STEP_RESTART);
    return WaitForDevice(lib, macText);
}

} // namespace

void Report(const UpgradeLib& lib, int32_t step, uint32_t value, const char* text) {
    // UpgradeLib_Initial rejects a null progress callback, so it is called unchecked. A null text
    // is replaced by the step's default text, which is "" for steps without one.
    lib.settings.progress(lib.settings.userData, step, value, text ? text : UpgradeStep_Text(step));
}

void Trace(const UpgradeLib& lib, const char* line) {
    if (lib.settings.trace)
        lib.settings.trace(lib.settings.userData, line);
}

void TraceCode(const UpgradeLib& lib, const char* step, int32_t code) {
    char line[96];
    // Writes the step name and the code in unsigned hex, for example "UPG_FTP_LOGIN SCODE:0" on
    // success. Anything beyond 96 bytes is truncated.
    std::snprintf(line, sizeof(line), "%s SCODE:%X\n", step, static_cast<unsigned>(code));
    Trace(lib, line);
}

int32_t RequestDevice(const UpgradeLib& lib, const char* url) {
    std::vector<char> reply(kRequestReplySize);
    uint32_t size = kRequestReplySize;
    // The reply body is discarded; only the transport's result is returned.
    return lib.settings.transport(lib.settings.transportContext, &lib.device, url, lib.settings.timeoutMs,
                                  reply.data(), &size);
}

int32_t LoginFtp(const UpgradeLib& lib, FtpSession** session) {
    FtpServerSettings server{};
    std::snprintf(server.host, sizeof(server.host), "%s", lib.device.address);
    // The FTP port comes from the device information read by UpgradeLib_Connect.
    server.port = static_cast<uint16_t>(lib.info.ftpPort);
    std::snprintf(server.user, sizeof(server.user), "%s", lib.device.user[0] ? lib.device.user : kDefaultFtpUser);
    std::snprintf(server.password, sizeof(server.password), "%s", lib.device.password);
    server.timeoutMs = lib.settings.timeoutMs;
    uint32_t value = 0;
    const int32_t result = FtpClient_ConnectWait(lib.settings.service, &server, session, &value);
    // An FTP login rejection becomes the upgrade's own code; other FTP failures pass through
    // unchanged.
    if (result == FTP_E_LOGIN)
        return UPGRADE_E_FTP_LOGIN;
    return result;
}

int32_t SendFolder(const UpgradeLib& lib, const PrivateFolder& folder, bool removeOld) {
    Report(lib, UPGRADE_STEP_FTP_CONNECT);
    FtpSession* session = nullptr;
    int32_t result = LoginFtp(lib, &session);
    // The login's code is traced whether it succeeded or failed.
    TraceCode(lib, "UPG_FTP_LOGIN", result);
    if (result == 0) {
        if (removeOld) {
            Report(lib, UPGRADE_STEP_REMOVE);
            // Removal failures are only traced, so they never stop the upload.
            RemoveOldFiles(lib, session, folder.Fd());
        }
        Report(lib, UPGRADE_STEP_UPLOAD_BEGIN);
        Trace(lib, "UPG_UPLOAD_FILE\n");
        result = UploadFolder(lib, session, folder.Fd(), folder.Path());
    }
    // The session is released even after a failed login, in case LoginFtp set it.
    if (session)
        FtpClient_Release(&session);
    return result;
}

} // namespace upgrade

// UPGRADE_STEP_BACK, SIZING, TOTAL_SIZE and unknown codes give "".
const char* UpgradeStep_Text(int32_t step) {
    switch (step) {
    case UPGRADE_STEP_UNPACK: return "Unpack file";
    case UPGRADE_STEP_FTP_CONNECT: return "Connect to server FTP";
    case UPGRADE_STEP_REMOVE: return "Remove Files";
    case UPGRADE_STEP_UPLOAD_BEGIN: return "Try to upload file";
    case UPGRADE_STEP_UPLOADING: return "Uploading";
    case UPGRADE_STEP_RESTART: return "Restart server";
    case UPGRADE_STEP_REBOOT: return "Reboot";
    case UPGRADE_STEP_REBOOTING: return "Rebooting";
    case UPGRADE_STEP_CHECKING: return "Checking Firmware";
    case UPGRADE_STEP_AWAIT_REPLY: return "Begin upgrade";
    default: return "";
    }
}

void UpgradeLib_DefaultWaits(UpgradeWaits* waits) {
    // These defaults add up to 40000 + 41 × 5000 + 60000 = 305000 ms.
    waits->downEchoMs = 40000;
    waits->searchCount = 41;
    waits->searchWaitMs = 5000;
    waits->upEchoMs = 60000;
}

void UpgradeLib_WaitsWithin(uint32_t totalMs, UpgradeWaits* waits) {
    UpgradeWaits program;
    UpgradeLib_DefaultWaits(&program);
    // Computed in 64 bits so the products below cannot overflow.
    const uint64_t searchesMs = uint64_t{program.searchCount} * program.searchWaitMs;
    const uint64_t programMs = program.downEchoMs + searchesMs + program.upEchoMs;
    // Scales each part by totalMs/programMs with integer truncation. For totalMs 61000: the down
    // echo gets 8000, the up echo 12000 and the searches 41000.
    const auto share = [&](uint64_t ms) { return static_cast<uint32_t>(ms * totalMs / programMs); };
    waits->downEchoMs = share(program.downEchoMs);
    waits->upEchoMs = share(program.upEchoMs);
    const uint32_t searchShare = share(searchesMs);
    // 41000 / 5000 gives 8 searches. The count is never below 1, even when the share is under 5000
    // or totalMs is 0.
    waits->searchCount = std::max(1u, searchShare / program.searchWaitMs);
    // 41000 / 8 gives 5125 ms per search, so the searches fill their whole share.
    waits->searchWaitMs = searchShare / waits->searchCount;
}

int32_t UpgradeLib_Initial(UpgradeLib** outLib, const UpgradeLibSettings* settings) {
    if (!outLib || !settings)
        return UPGRADE_E_BAD_ARGUMENT;
    *outLib = nullptr;
    // The version is checked before any other field is trusted.
    if (settings->version != UPGRADE_LIB_VERSION)
        return UPGRADE_E_VERSION;
    if (!settings->progress || !settings->transport || !settings->service)
        return UPGRADE_E_BAD_ARGUMENT;
    auto* lib = new (std::nothrow) UpgradeLib();
    // A failed allocation is reported as UPGRADE_E_EVENT.
    if (!lib)
        return UPGRADE_E_EVENT;
    lib->settings = *settings;
    if (lib->settings.timeoutMs == 0)
        lib->settings.timeoutMs = UPGRADE_DEFAULT_TIMEOUT_MS;
    // A waits block left entirely zero takes the default durations. Any non-zero field keeps the
    // caller's block exactly as given.
    const UpgradeWaits none{};
    if (std::memcmp(&lib->settings.waits, &none, sizeof(none)) == 0)
        UpgradeLib_DefaultWaits(&lib->settings.waits);
    *outLib = lib;
    return 0;
}

int32_t UpgradeLib_Connect(UpgradeLib* lib, const UpgradeConnectSettings* settings) {
    // Each fixed array must contain a NUL before anything is copied.
    if (!lib || !settings || !memchr(settings->address, 0, sizeof(settings->address)) ||
        !memchr(settings->user, 0, sizeof(settings->user)) ||
        !memchr(settings->password, 0, sizeof(settings->password)))
        return UPGRADE_E_BAD_ARGUMENT;
    lib->device = *settings;
    // Cleared before reading, so after a failed reconnect Upgrade and GetDeviceInfo refuse until a
    // connect succeeds.
    lib->connected = false;
    const upgrade::DeviceInfoSources sources{lib->settings.transport, lib->settings.transportContext,
                                             lib->settings.service, lib->settings.timeoutMs};
    UpgradeDeviceInfo info{};
    std::string configText;
    const int32_t result = upgrade::ReadDeviceInfo(sources, lib->device, &info, &configText);
    if (result == 0) {
        lib->info = info;
        // Whether the device is legacy is decided from the configuration text together with the
        // info.
        lib->legacy = upgrade::LegacyDevice_Of(configText, info);
        lib->connected = true;
    }
    return result;
}

int32_t UpgradeLib_GetDeviceInfo(const UpgradeLib* lib, UpgradeDeviceInfo* info) {
    if (!lib || !info || !lib->connected)
        return UPGRADE_E_BAD_ARGUMENT;
    *info = lib->info;
    return 0;
}

int32_t UpgradeLib_Upgrade(UpgradeLib* lib, const char* firmwarePath, const char* macText) {
    if (!lib || !firmwarePath || !macText || !lib->connected)
        return UPGRADE_E_BAD_ARGUMENT;
    const UpgradeLib& run = *lib;
    std::vector<uint8_t> data;
    UpgradeFirmwareInfo firmware{};
    // An unreadable or unidentifiable file gives UPGRADE_E_IDENTIFY before any progress is
    // reported.
    if (!upgrade::ReadFirmwareFile(firmwarePath, &data) ||
        upgrade::IdentifyFirmware(data.data(), data.size(), &firmware) != 0)
        return UPGRADE_E_IDENTIFY;
    upgrade::Report(run, UPGRADE_STEP_CHECKING);

    // A legacy device takes the file whole, whatever it holds.
    const bool legacy = run.legacy.present;
    const bool unpack = !legacy && upgrade::IsUnpackedPackage(firmware);
    // The folder goes, with everything in it, when this function returns.
    upgrade::PrivateFolder folder;
    // The code for a folder that cannot be created depends on whether unpacking was planned.
    if (!folder.Create())
        return unpack ? UPGRADE_E_UNPACK : UPGRADE_E_FILE_WRITE;
    if (unpack)
        upgrade::Report(run, UPGRADE_STEP_UNPACK);
    int32_t result = 0;
    if (legacy)
        result = upgrade::WriteFileAt(folder.Fd(), upgrade::LegacyWorkFileName(firmwarePath), data.data(),
                                      data.size())
                     ? 0
                     : UPGRADE_E_FILE_WRITE;
    else
        result = upgrade::PrepareFiles(data.data(), data.size(), firmware, folder.Fd());
    // Frees the file's bytes once they are written to the folder, so they are not held during the
    // upload.
    data.clear();
    data.shrink_to_fit();
    if (result != 0)
        return result;
    upgrade::Report(run, UPGRADE_STEP_SIZING);
    const uint64_t total = folder.TotalSize();
    // The total is clamped because the progress value is 32-bit.
    upgrade::Report(run, UPGRADE_STEP_TOTAL_SIZE, total > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total));
    result = legacy ? upgrade::LegacyUpgrade(run, folder, macText)
                    : upgrade::SendAndRestart(run, firmware, folder, macText);
    upgrade::TraceCode(run, "UPG_RESULT", result);
    return result;
}

int32_t UpgradeLib_Release(UpgradeLib** lib) {
    // A null pointer, or a context already released, gives UPGRADE_E_BAD_ARGUMENT.
    if (!lib || !*lib)
        return UPGRADE_E_BAD_ARGUMENT;
    delete *lib;
    *lib = nullptr;
    return 0;
}

/*
 * Runs one device's firmware upgrade through the upgrade library and records any failure.
 * UpgradeDevice supplies an async service when the caller gave none. Run then copies the keeper's
 * address, credentials and HTTP port into the connect settings and calls Initial, Connect, Upgrade
 * and Release in that order. A non-zero result from any stage is appended with a timestamp to the
 * fail log. UpgradeDevice_ResultText chooses the text table by the range the code falls in.
 */
#include "upgrade/upgrade_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/os_result.h"
#include "base/runtime_paths.h"
#include "devctl/http/device_http_result.h"
#include "ftp/ftp_result.h"
#include "upgrade/upgrade_http.h"

namespace upgrade {
namespace {

constexpr char kFailLogName[] = "UpgradeFail.log";

std::string MacDigits(const uint8_t* mac) {
    // Holds 12 hex digits plus the terminator: bytes 00 02 D1 00 00 01 give "0002D1000001".
    char text[13];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X%02X%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

int32_t Run(const CServerKeeper& keeper, const std::string& firmwarePath, const DeviceUpgradeOptions& options) {
    // Zero-initialised, so the fields left unset here (echo probe, search, trace, discovery port)
    // take the library's null or zero defaults.
    UpgradeLibSettings settings{};
    settings.version = UPGRADE_LIB_VERSION;
    settings.timeoutMs = UPGRADE_DEFAULT_TIMEOUT_MS;
    settings.progress = options.progress;
    settings.userData = options.userData;
    settings.transport = UpgradeHttp_DeviceTransport;
    // The same service carries both the HTTP transport's requests and the library's FTP sessions.
    settings.transportContext = options.service;
    settings.service = options.service;
    settings.waits = options.waits;
    UpgradeLib* lib = nullptr;
    int32_t result = UpgradeLib_Initial(&lib, &settings);
    if (result != 0)
        return result;
    UpgradeConnectSettings device{};
    // snprintf truncates an over-long value instead of overflowing the fixed arrays. It also
    // guarantees the NUL that UpgradeLib_Connect checks for.
    std::snprintf(device.address, sizeof(device.address), "%s", keeper.IpText().c_str());
    std::snprintf(device.user, sizeof(device.user), "%s", keeper.UserName().c_str());
    std::snprintf(device.password, sizeof(device.password), "%s", keeper.Password().c_str());
    device.httpPort = keeper.HttpPort();
    result = UpgradeLib_Connect(lib, &device);
    // Wipes the password from this stack copy once Connect has copied the settings into the
    // context.
    std::memset(device.password, 0, sizeof(device.password));
    // Upgrade runs only after a successful connect. Release runs either way, because Initial
    // succeeded.
    if (result == 0)
        result = UpgradeLib_Upgrade(lib, firmwarePath.c_str(), MacDigits(keeper.Mac()).c_str());
    UpgradeLib_Release(&lib);
    return result;
}

} // namespace

const char* UpgradeDevice_ResultText(int32_t code) {
    // Zero and codes in the upgrade's own range use the upgrade table.
    if (code == 0 || OS_RESULT_RANGE(code) == UPGRADE_RESULT_RANGE)
        return UpgradeResult_Text(code);
    // Codes between the first and last FTP_E_ values use the FTP table. Everything else falls
    // through to the device HTTP table.
    if (code >= FTP_E_BAD_ARGUMENT && code <= FTP_E_PASSIVE_REPLY)
        return FtpResult_Text(code);
    return DeviceHttpResult_Text(code);
}

bool AppendUpgradeFailure(const std::string& folder, int32_t code) {
    // With no folder, nothing is written and the result is false.
    if (folder.empty())
        return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char when[64] = "";
    // If the local time cannot be had, the line shows empty brackets for the time.
    if (localtime_r(&now, &local))
        std::strftime(when, sizeof(when), "%c", &local);
    char line[128];
    // The code is cast to unsigned for %X, so -1 appears as FFFFFFFF.
    const int length = std::snprintf(line, sizeof(line), "Time [%s] SCODE:[%X]\n", when, static_cast<unsigned>(code));
    const std::string path = folder + "/" + kFailLogName;
    // Creates the file with mode 0600 and appends to it. O_NOFOLLOW makes the open fail when the
    // log's name is a symbolic link.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // One write of the whole line: lines of devices upgraded at once never interleave.
    const bool written = write(fd, line, static_cast<size_t>(length)) == length;
    // True only when the whole line was written and the close succeeded.
    return close(fd) == 0 && written;
}

int32_t UpgradeDevice(const CServerKeeper& keeper, const std::string& firmwarePath,
                      const DeviceUpgradeOptions& options) {
    // Works on a copy, so the service made here is never written into the caller's options.
    DeviceUpgradeOptions run = options;
    AsyncService* own = nullptr;
    int32_t result = 0;
    if (run.service == nullptr) {
        // Makes a service used only by this run and released after it. If creating it fails, Run
        // is skipped, and that failure is returned and logged.
        result = AsyncService_Initial(&own, 1);
        run.service = own;
    }
    if (result == 0)
        result = Run(keeper, firmwarePath, run);
    if (own != nullptr)
        AsyncService_Release(&own);
    // Logs to the caller's folder when one was given, else to the state directory. The log's own
    // success is not checked.
    if (result != 0)
        AppendUpgradeFailure(options.failLogFolder.empty() ? platform::StateDirectory() : options.failLogFolder,
                             result);
    return result;
}

} // namespace upgrade

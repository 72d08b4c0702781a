// The library context and the pieces of one run: the FTP upload of the private folder and the wait for the
// device after its restart.
#ifndef SETROVA_UPGRADE_CONTEXT_H
#define SETROVA_UPGRADE_CONTEXT_H

#include <string>

#include "ftp/ftp_client.h"
#include "upgrade/legacy_upgrade.h"
#include "upgrade/upgrade_lib.h"

struct UpgradeLib {
    UpgradeLibSettings settings;
    UpgradeConnectSettings device;
    UpgradeDeviceInfo info;
    upgrade::LegacyDevice legacy;
    bool connected = false;
};

namespace upgrade {

void Report(const UpgradeLib& lib, int32_t step, uint32_t value = 0, const char* text = nullptr);
void Trace(const UpgradeLib& lib, const char* line);
// The failure of a step as "<step> SCODE:<code in hex>".
void TraceCode(const UpgradeLib& lib, const char* step, int32_t code);

// One HTTP GET of `url` (path and query) to the device; the answer is not kept.
int32_t RequestDevice(const UpgradeLib& lib, const char* url);
// Logs in to the device's FTP server (an empty user name as "root"): 0, UPGRADE_E_FTP_LOGIN or the FTP
// client's failure; *session is to be released whatever the result.
int32_t LoginFtp(const UpgradeLib& lib, FtpSession** session);
// Logs in, removes the old files when `removeOld` is set, and uploads the folder's contents, each step
// reported.
int32_t SendFolder(const UpgradeLib& lib, const PrivateFolder& folder, bool removeOld);

// Removes on the device every top-level entry of the folder but "flash.bin"; failures only traced.
void RemoveOldFiles(const UpgradeLib& lib, FtpSession* session, int folderFd);
// Sends the folder's files (folders made with MKD and entered, left again with CWD ".."): 0 or the
// failing step's code.
int32_t UploadFolder(const UpgradeLib& lib, FtpSession* session, int folderFd, const std::string& folderPath);
// Waits through the device's restart: 0 once it is back, else UPGRADE_E_NOT_BACK or an echo failure.
int32_t WaitForDevice(const UpgradeLib& lib, const char* macText);

} // namespace upgrade

#endif

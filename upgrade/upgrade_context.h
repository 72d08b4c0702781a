// The library context and the pieces of one run: the FTP upload of the private folder and the wait for the
// device after its restart.
#ifndef SETROVA_UPGRADE_CONTEXT_H
#define SETROVA_UPGRADE_CONTEXT_H

#include <string>

#include "ftp/ftp_client.h"
#include "upgrade/upgrade_lib.h"

struct UpgradeLib {
    UpgradeLibSettings settings;
    UpgradeConnectSettings device;
    UpgradeDeviceInfo info;
    bool connected = false;
};

namespace upgrade {

void Report(const UpgradeLib& lib, int32_t step, uint32_t value = 0, const char* text = nullptr);
void Trace(const UpgradeLib& lib, const char* line);

// Removes on the device every top-level entry of the folder but "flash.bin"; failures only traced.
void RemoveOldFiles(const UpgradeLib& lib, FtpSession* session, int folderFd);
// Sends the folder's files (folders made with MKD and entered, left again with CWD ".."): 0 or the
// failing step's code.
int32_t UploadFolder(const UpgradeLib& lib, FtpSession* session, int folderFd, const std::string& folderPath);
// Waits through the device's restart: 0 once it is back, else UPGRADE_E_NOT_BACK or an echo failure.
int32_t WaitForDevice(const UpgradeLib& lib, const char* macText);

} // namespace upgrade

#endif

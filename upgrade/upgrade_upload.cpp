// The FTP side of a run: the removal of the old files and the upload walk.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "upgrade/firmware_unpack.h"
#include "upgrade/private_folder.h"
#include "upgrade/upgrade_context.h"

namespace upgrade {
namespace {

// Packages name a few levels of folders; deeper trees are not sent.
constexpr int kMaxUploadDepth = 16;

struct PieceReport {
    const UpgradeLib* lib;
};

// The FTP client reports each 6000-byte piece (status -1) and then the wait for the final reply (status 0).
void OnPiece(void* context, int32_t status, uint32_t bytes) {
    const UpgradeLib& lib = *static_cast<PieceReport*>(context)->lib;
    if (status < 0)
        Report(lib, UPGRADE_STEP_UPLOADING, bytes);
    else
        Report(lib, UPGRADE_STEP_AWAIT_REPLY, bytes);
}

int32_t Simple(FtpSession* session, uint32_t code, const std::string& argument) {
    FtpRequest request{};
    std::snprintf(request.path, sizeof(request.path), "%s", argument.c_str());
    return FtpClient_CommandWait(code, session, &request, nullptr);
}

int32_t StoreFile(const UpgradeLib& lib, FtpSession* session, const std::string& localPath,
                  const std::string& remoteFolder, const std::string& name) {
    PieceReport report{&lib};
    FtpRequest request{};
    request.dataType = 'I';
    if (localPath.size() >= sizeof(request.path))
        return UPGRADE_E_FILE_OPEN;
    std::memcpy(request.path, localPath.c_str(), localPath.size() + 1);
    request.progress = OnPiece;
    request.progressContext = &report;
    const int32_t result = FtpClient_TransferWait(FTP_CMD_STOR, session, &request, nullptr, 0, nullptr);
    if (result != 0)
        Report(lib, result, 0, (remoteFolder + name).c_str());
    return result;
}

// `localPath`: the folder's path for the FTP client; `remoteFolder`: where it is on the device ("" or
// "a/b/").
int32_t UploadTree(const UpgradeLib& lib, FtpSession* session, int fd, const std::string& localPath,
                   const std::string& remoteFolder, int depth) {
    std::vector<FolderEntry> entries;
    if (depth > kMaxUploadDepth || !ListFolder(fd, &entries))
        return UPGRADE_E_FILE_READ;
    for (const FolderEntry& entry : entries) {
        if (entry.folder)
            continue;
        const int32_t result = StoreFile(lib, session, localPath + "/" + entry.name, remoteFolder, entry.name);
        if (result != 0)
            return result;
    }
    for (const FolderEntry& entry : entries) {
        if (!entry.folder)
            continue;
        // A folder that already exists on the device refuses MKD; entering it decides.
        Simple(session, FTP_CMD_MKD, entry.name);
        if (Simple(session, FTP_CMD_CWD, entry.name) != 0)
            return UPGRADE_E_UPLOAD;
        const int child = openat(fd, entry.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0)
            return UPGRADE_E_FILE_OPEN;
        const int32_t result = UploadTree(lib, session, child, localPath + "/" + entry.name,
                                          remoteFolder + entry.name + "/", depth + 1);
        close(child);
        if (result != 0)
            return result;
        if (Simple(session, FTP_CMD_CWD, "..") != 0)
            return UPGRADE_E_UPLOAD;
    }
    return 0;
}

} // namespace

void RemoveOldFiles(const UpgradeLib& lib, FtpSession* session, int folderFd) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(folderFd, &entries))
        return;
    for (const FolderEntry& entry : entries) {
        if (entry.name == kImageFileName)
            continue;
        int32_t result;
        if (entry.folder) {
            FtpRequest request{};
            std::snprintf(request.path, sizeof(request.path), "%s", entry.name.c_str());
            result = FtpClient_RemoveFolderWait(session, &request, nullptr);
        } else {
            result = Simple(session, FTP_CMD_DELE, entry.name);
        }
        if (result != 0) {
            char line[96];
            std::snprintf(line, sizeof(line), "UPG_REMOVE_FAILED SCODE:%X\n", static_cast<unsigned>(result));
            Trace(lib, line);
        }
    }
}

int32_t UploadFolder(const UpgradeLib& lib, FtpSession* session, int folderFd, const std::string& folderPath) {
    return UploadTree(lib, session, folderFd, folderPath, "", 0);
}

} // namespace upgrade

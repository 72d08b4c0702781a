/*
 * Turns a firmware file already in memory into the files to send, inside the folder given by
 * `folderFd`. PrepareFiles picks the path. A type 2 package goes to UnpackPackage, which calls
 * FolderWriter once per record, so its image, folders and files land below that folder. Anything
 * else is written whole under the name SentWholeName picks.
 */
#include "upgrade/firmware_unpack.h"

#include <unistd.h>

#include <string>

#include "upgrade/firmware_format.h"
#include "upgrade/private_folder.h"

namespace upgrade {
namespace {

// Names come from the package: only safe relative names are created, and only below the private folder.
class FolderWriter : public UnpackSink {
  public:
    explicit FolderWriter(int root) : root_(root) {}
    bool Image(const uint8_t* bytes, size_t size) override { return WriteFileAt(root_, kImageFileName, bytes, size); }
    bool Folder(const std::string& name) override {
        if (!IsSafeRelativeName(name))
            return false;
        // Folders are made as needed and an existing one is reused, since OpenFolderAt accepts
        // EEXIST; the descriptor only proves the folder exists and is closed at once.
        const int fd = OpenFolderAt(root_, name, true);
        if (fd < 0)
            return false;
        close(fd);
        return true;
    }
    bool File(const std::string& folder, const std::string& name, const uint8_t* bytes, size_t size) override {
        // Folder "a" and name "b.txt" give "a/b.txt"; the joined path is checked as a whole, so a
        // ".." in either part fails the record.
        const std::string path = folder.empty() ? name : folder + "/" + name;
        return IsSafeRelativeName(path) && WriteFileAt(root_, path, bytes, size);
    }

  private:
    int root_;
};

} // namespace

bool IsUnpackedPackage(const UpgradeFirmwareInfo& info) {
    return !info.rawImage && info.packageType == 2;
}

const char* SentWholeName(const UpgradeFirmwareInfo& info) {
    const bool asPackage = !info.rawImage && (info.packageType == 1 || info.packageType == 3);
    return asPackage ? kPackageFileName : kImageFileName;
}

int32_t PrepareFiles(const uint8_t* data, size_t size, const UpgradeFirmwareInfo& info, int folderFd) {
    if (IsUnpackedPackage(info)) {
        FolderWriter writer(folderFd);
        return UnpackPackage(data, size, &writer);
    }
    return WriteFileAt(folderFd, SentWholeName(info), data, size) ? 0 : UPGRADE_E_FILE_WRITE;
}

} // namespace upgrade

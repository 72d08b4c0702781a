// The private temporary folder of one upgrade run: made by mkdtemp (mode 0700) under $TMPDIR or /tmp, and
// everything in it reached through the folder's descriptor, never following a link. Removed with all its
// contents when the object goes.
#ifndef SETROVA_UPGRADE_PRIVATE_FOLDER_H
#define SETROVA_UPGRADE_PRIVATE_FOLDER_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace upgrade {

// A relative name from outside (a package record): one or more components joined by "/", none of them
// empty, "." or "..", and no CR, LF or NUL anywhere.
bool IsSafeRelativeName(const std::string& name);

struct FolderEntry {
    std::string name;
    bool folder = false;
    uint64_t size = 0;
};

// The entries of the folder `fd` (no "." or ".."), sorted by name; links and other special files are left
// out. false when it cannot be read.
bool ListFolder(int fd, std::vector<FolderEntry>* entries);
// Opens the folder `relative` (a safe name) below `root`, making the missing folders when `create` is set.
// -1 on failure.
int OpenFolderAt(int root, const std::string& relative, bool create);
// Writes `bytes` as the file `relative` (a safe name) below `root`, mode 0600, making its folders. The file
// replaces one of the same name; a link in its place is not followed (the write fails).
bool WriteFileAt(int root, const std::string& relative, const uint8_t* bytes, size_t size);

class PrivateFolder {
  public:
    PrivateFolder() = default;
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Makes the folder "ext" + six random characters. false when it cannot be made.
    bool Create();
    const std::string& Path() const { return path_; }
    int Fd() const { return fd_; }
    // Bytes of all files below the folder.
    uint64_t TotalSize() const;
    // Removes everything inside and the folder itself.
    void Remove();

  private:
    std::string path_;
    int fd_ = -1;
};

} // namespace upgrade

#endif

/*
 * Does all work in the run's private folder relative to its descriptor. Names from outside are
 * split on "/" and checked. Folders are opened one component at a time with O_NOFOLLOW, so a link
 * anywhere on the path fails the open, and files are written through the folder that holds them.
 * PrivateFolder owns its descriptor from Create until Remove, which the destructor calls;
 * TotalSize and Remove walk the tree, bounded by kMaxDepth.
 */
#include "upgrade/private_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace upgrade {
namespace {

constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Packages name a few levels of folders; this bounds the walks over what was unpacked.
constexpr int kMaxDepth = 32;

// Empty parts are kept: "a//b" gives "a", "", "b" and "a/" gives "a", "", which IsSafeRelativeName
// then rejects.
std::vector<std::string> Components(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        parts.push_back(name.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            return parts;
        start = slash + 1;
    }
}

// Empties `fd` but leaves `fd` itself; a folder deeper than kMaxDepth is left with its contents,
// so its parent's AT_REMOVEDIR unlink fails.
void RemoveContents(int fd, int depth) {
    if (depth > kMaxDepth)
        return;
    // Every entry goes, links and special files included (unlinked, never followed).
    const int listFd = openat(fd, ".", kFolderOpenFlags);
    if (listFd < 0)
        return;
    DIR* dir = fdopendir(listFd);
    if (!dir) {
        close(listFd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : names) {
        // unlinkat without AT_REMOVEDIR removes any non-folder, a link included, and fails for a
        // folder, which is then emptied recursively and removed.
        if (unlinkat(fd, name.c_str(), 0) == 0)
            continue;
        const int child = openat(fd, name.c_str(), kFolderOpenFlags);
        if (child < 0)
            continue;
        RemoveContents(child, depth + 1);
        close(child);
        unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    }
}

// Only regular files count, because ListFolder drops everything else; an unreadable folder, or one
// past kMaxDepth, adds 0.
uint64_t SizeBelow(int fd, int depth) {
    std::vector<FolderEntry> entries;
    if (depth > kMaxDepth || !ListFolder(fd, &entries))
        return 0;
    uint64_t total = 0;
    for (const FolderEntry& entry : entries) {
        if (!entry.folder) {
            total += entry.size;
            continue;
        }
        const int child = openat(fd, entry.name.c_str(), kFolderOpenFlags);
        if (child >= 0) {
            total += SizeBelow(child, depth + 1);
            close(child);
        }
    }
    return total;
}

} // namespace

bool IsSafeRelativeName(const std::string& name) {
    // The length 3 keeps the NUL in the set; a string built from the literal alone would stop
    // before it.
    if (name.empty() || name.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        return false;
    for (const std::string& part : Components(name))
        if (part.empty() || part == "." || part == "..")
            return false;
    return true;
}

bool ListFolder(int fd, std::vector<FolderEntry>* entries) {
    entries->clear();
    const int listFd = openat(fd, ".", kFolderOpenFlags);
    if (listFd < 0)
        return false;
    DIR* dir = fdopendir(listFd);
    if (!dir) {
        close(listFd);
        return false;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat st;
        // AT_SYMLINK_NOFOLLOW stats a link as a link, so the type test below drops it instead of
        // taking its target.
        if (name == "." || name == ".." || fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))
            entries->push_back({name, S_ISDIR(st.st_mode), static_cast<uint64_t>(st.st_size)});
    }
    closedir(dir);
    std::sort(entries->begin(), entries->end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return true;
}

int OpenFolderAt(int root, const std::string& relative, bool create) {
    int current = openat(root, ".", kFolderOpenFlags);
    for (const std::string& part : Components(relative)) {
        if (current < 0)
            return -1;
        // EEXIST is accepted; if that entry is a link rather than a folder, the O_NOFOLLOW openat
        // below refuses it.
        if (create && mkdirat(current, part.c_str(), 0700) != 0 && errno != EEXIST) {
            close(current);
            return -1;
        }
        const int next = openat(current, part.c_str(), kFolderOpenFlags);
        close(current);
        current = next;
    }
    return current;
}

bool WriteFileAt(int root, const std::string& relative, const uint8_t* bytes, size_t size) {
    const size_t slash = relative.rfind('/');
    const int folder = slash == std::string::npos ? openat(root, ".", kFolderOpenFlags)
                                                  : OpenFolderAt(root, relative.substr(0, slash), true);
    if (folder < 0)
        return false;
    const std::string base = slash == std::string::npos ? relative : relative.substr(slash + 1);
    const int fd = openat(folder, base.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    close(folder);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, bytes + done, size - done);
        // A failed or zero-length write ends the loop; `done` then falls short of `size` and the
        // result is false.
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return close(fd) == 0 && done == size;
}

PrivateFolder::~PrivateFolder() {
    Remove();
}

bool PrivateFolder::Create() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/extXXXXXX";
    // mkdtemp replaces the XXXXXX in place, so `pattern` becomes the path of the folder made.
    if (!mkdtemp(pattern.data()))
        return false;
    fd_ = open(pattern.c_str(), kFolderOpenFlags);
    if (fd_ < 0) {
        // Without a descriptor Remove would do nothing, so the empty folder is removed here by
        // path.
        rmdir(pattern.c_str());
        return false;
    }
    path_ = pattern;
    return true;
}

uint64_t PrivateFolder::TotalSize() const {
    return fd_ < 0 ? 0 : SizeBelow(fd_, 0);
}

void PrivateFolder::Remove() {
    if (fd_ < 0)
        return;
    RemoveContents(fd_, 0);
    close(fd_);
    fd_ = -1;
    rmdir(path_.c_str());
    path_.clear();
}

} // namespace upgrade

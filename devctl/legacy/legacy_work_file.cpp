/*
 * Keeps one text file under a unique name in the runtime directory, made by mkostemp. Write makes
 * the file when there is none, then replaces its content. Exists reports a regular file at the
 * stored path. Remove, also run by the destructor, deletes it and forgets the path.
 */
#include "devctl/legacy/legacy_work_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/os_result.h"
#include "base/runtime_paths.h"
#include "devctl/legacy/legacy_result.h"

LegacyWorkFile::~LegacyWorkFile() {
    Remove();
}

int32_t LegacyWorkFile::Create() {
    const std::string folder = platform::RuntimeDirectory();
    if (folder.empty())
        return LEGACY_E_NOT_OPENED;
    std::string pattern = folder + "/legacy-config-XXXXXX";
    // mkostemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated copy of the
    // pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        return LEGACY_E_NOT_OPENED;
    // Only the name is kept: Write reopens the file by path each time.
    close(fd);
    path_ = name.data();
    return OS_OK;
}

int32_t LegacyWorkFile::Write(const std::string& text) {
    // lstat in Exists treats a link or a missing file as no file, and a new one is made under a
    // new name.
    if (path_.empty() || !Exists()) {
        const int32_t result = Create();
        if (result)
            return result;
    }
    // O_NOFOLLOW refuses a symbolic link at the path, and O_TRUNC drops the old content first.
    const int fd = open(path_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return LEGACY_E_NOT_OPENED;
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 or fails for a reason other than EINTR ends with an error, so the
        // loop cannot spin.
        if (n <= 0) {
            close(fd);
            return LEGACY_E_NOT_OPENED;
        }
        written += static_cast<size_t>(n);
    }
    return close(fd) == 0 ? OS_OK : LEGACY_E_NOT_OPENED;
}

bool LegacyWorkFile::Exists() const {
    struct stat info {};
    return !path_.empty() && lstat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void LegacyWorkFile::Remove() {
    if (!path_.empty())
        unlink(path_.c_str());
    // The path is forgotten even if unlink failed, so path() reads "" afterwards.
    path_.clear();
}

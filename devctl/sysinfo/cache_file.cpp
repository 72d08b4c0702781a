/*
 * Locates the capability file, serialises access through a numbered mutex held by CacheLock, and
 * reads or replaces the file whole. A replacement goes to a per-process temporary, is synced to
 * disk and renamed over the file, so a reader sees either the old or the new text.
 */
#include "devctl/sysinfo/cache_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/os_result.h"
#include "base/runtime_paths.h"
#include "devctl/sysinfo/capability_cache.h"

namespace capability {

namespace {

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        // Zero bytes written also counts as failure, so the loop cannot spin.
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

} // namespace

std::string CachePath(const char* folder) {
    if (folder == nullptr) {
        std::string state = platform::StateDirectory();
        return state.empty() ? state : state + "/" CAPABILITY_FILE_NAME;
    }
    if (folder[0] == '\0')
        return CAPABILITY_FILE_NAME;
    return std::string(folder) + "/" CAPABILITY_FILE_NAME;
}

CacheLock::~CacheLock() {
    if (owned_)
        OSMutex_Post(mutex_);
    OSMutex_Release(&mutex_);
}

bool CacheLock::Acquire() {
    if (OSMutex_Initial(&mutex_, CAPABILITY_MUTEX_NUMBER) != OS_OK)
        return false;
    // owned_ tells the destructor whether to post; the handle is released either way.
    owned_ = OSMutex_Wait(mutex_, CAPABILITY_MUTEX_WAIT_MS) == OS_OK;
    return owned_;
}

bool ReadWholeFile(const std::string& path, std::string* text) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    text->clear();
    char block[4096];
    for (;;) {
        ssize_t count = read(fd, block, sizeof block);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            close(fd);
            // End of file gives true; a read error gives false with text partly filled.
            return count == 0;
        }
        text->append(block, static_cast<size_t>(count));
    }
}

bool ReplaceFile(const std::string& path, const std::string& text) {
    // The temporary name carries the process id: a writer that died mid-write leaves its own temporary,
    // which the next writer never opens.
    std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool written = WriteAll(fd, text) && fsync(fd) == 0;
    // A failed close can mean lost data, so it is checked, and it runs even after a failed write.
    written = close(fd) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    // The temporary is removed and the original file left untouched.
    unlink(temporary.c_str());
    return false;
}

} // namespace capability

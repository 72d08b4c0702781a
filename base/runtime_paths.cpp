// The program's runtime and state directories, created on first use.
#include "base/runtime_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

// Creates `path` (mode 0700) if needed and accepts it only as a real directory of this user: a shared parent
// such as /tmp lets anyone create the name first, and then its files would not be ours.
bool EnsurePrivateDirectory(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

// Creates every missing folder of `path` (mode 0700), as `mkdir -p` would.
bool EnsureDirectoryTree(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return EnsurePrivateDirectory(path);
}

} // namespace

std::string RuntimeDirectory() {
    std::string base = FromEnvironment("XDG_RUNTIME_DIR");
    std::string path = base.empty() ? "/tmp/setrova-" + std::to_string(geteuid()) : base + "/setrova";
    return EnsurePrivateDirectory(path) ? path : std::string();
}

std::string StateDirectory() {
    std::string base = FromEnvironment("XDG_STATE_HOME");
    if (base.empty()) {
        std::string home = FromEnvironment("HOME");
        if (home.empty())
            return std::string();
        base = home + "/.local/state";
    }
    std::string path = base + "/setrova";
    return EnsureDirectoryTree(path) ? path : std::string();
}

} // namespace platform

#include "tests/support/scoped_temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

ScopedTempDir::ScopedTempDir(const std::string& prefix, const std::string& parent) {
    std::string pattern = parent + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(&pattern[0]))
        throw std::system_error(errno, std::generic_category(), "cannot make a folder like " + pattern);
    path_ = pattern;
}

ScopedTempDir::~ScopedTempDir() {
    std::error_code ignored; // a destructor has no one to tell; what is left sits under the parent folder
    std::filesystem::remove_all(path_, ignored);
}

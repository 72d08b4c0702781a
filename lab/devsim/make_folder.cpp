/*
 * Creates one folder with mkdir and treats EEXIST as success without checking what already sits at
 * the path.
 */
#include "lab/devsim/make_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace devsim {

bool MakeFolder(const std::string& path, mode_t mode, std::string* error) {
    if (mkdir(path.c_str(), mode) != 0 && errno != EEXIST) {
        *error = "cannot make " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace devsim

// Making a folder of the simulator's own state, where it may already exist.
#ifndef SETROVA_LAB_DEVSIM_MAKE_FOLDER_H
#define SETROVA_LAB_DEVSIM_MAKE_FOLDER_H

#include <sys/types.h>

#include <string>

namespace devsim {

// Makes `path` with `mode`; a folder already there is fine. False with a reason.
bool MakeFolder(const std::string& path, mode_t mode, std::string* error);

} // namespace devsim

#endif

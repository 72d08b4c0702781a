// The file under the capability cache: its path, the named mutex around every access, and whole-file reads
// and replacements.
#ifndef SETROVA_CACHE_FILE_H
#define SETROVA_CACHE_FILE_H

#include <string>

#include "devctl/porting/os_mutex.h"

namespace capability {

// "Data.xml" in the folder (NULL: the state directory, "": the current folder); empty when the state
// directory cannot be had.
std::string CachePath(const char* folder);

// Owns the named mutex for the scope of one access.
class CacheLock {
  public:
    CacheLock() = default;
    CacheLock(const CacheLock&) = delete;
    CacheLock& operator=(const CacheLock&) = delete;
    ~CacheLock();
    // False when the mutex cannot be opened or is not had within the wait.
    bool Acquire();

  private:
    OSMutex* mutex_ = nullptr;
    bool owned_ = false;
};

// False when the file is missing or cannot be read.
bool ReadWholeFile(const std::string& path, std::string* text);
// Writes the text beside the file and renames it over the file.
bool ReplaceFile(const std::string& path, const std::string& text);

} // namespace capability

#endif

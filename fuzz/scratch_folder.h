// A folder of the fuzz run's own for the targets whose readers take a file: in memory (/dev/shm) where there
// is one, since the writers flush every file to the disk, and removed again when the run ends.
#ifndef SETROVA_FUZZ_SCRATCH_FOLDER_H
#define SETROVA_FUZZ_SCRATCH_FOLDER_H

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Makes the folder once per process and returns its path; aborts when it cannot.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        std::string pattern =
            std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/setrova-fuzz-XXXXXX";
        if (!mkdtemp(&pattern[0]))
            abort();
        return pattern;
    }();
    static const int removedAtExit = atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    (void)removedAtExit;
    return folder;
}

// Replaces the file at `path` with the fuzz input; aborts when it cannot.
inline void WriteScratchFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        abort();
}

#endif

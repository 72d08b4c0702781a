// libFuzzer target: the capability cache's reader over a "Data.xml" of arbitrary text (the file is shared by
// every process and version of the program). The first byte picks the model asked for; the rest is the file.
// Whatever the file held, a record written into it must then be read back with the values written.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "devctl/sysinfo/capability_cache.h"
#include "fuzz/scratch_folder.h"

namespace {

const char* const kModels[] = {"FZ1234-A", "sysinfodat", "a", "ABCDEF", "x.y_z-"};
std::string cacheFile;

CapabilityRecord WrittenRecord() {
    CapabilityRecord record{};
    std::snprintf(record.serverName, sizeof record.serverName, "%s", "FZ1234");
    record.camNum = 4;
    record.flag = -7;
    std::snprintf(record.videoUrl, sizeof record.videoUrl, "%s", "/cgi-bin/video.jpg?a=1&b=<2>");
    std::snprintf(record.defaultVSize, sizeof record.defaultVSize, "%s", "640x480");
    return record;
}

} // namespace

// The cache file and the named mutex's lock file live in a folder of this run's own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("XDG_RUNTIME_DIR", ScratchFolder().c_str(), 1);
    setenv("XDG_STATE_HOME", ScratchFolder().c_str(), 1);
    cacheFile = ScratchFolder() + "/" CAPABILITY_FILE_NAME;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    WriteScratchFile(cacheFile, data + 1, size - 1);

    CapabilityRecord read{};
    if (CapabilityCache_Read(ScratchFolder().c_str(), kModels[data[0] % (sizeof kModels / sizeof kModels[0])],
                             &read) == 0 &&
        (!std::memchr(read.serverName, 0, sizeof read.serverName) ||
         !std::memchr(read.videoUrl, 0, sizeof read.videoUrl) ||
         !std::memchr(read.defaultVSize, 0, sizeof read.defaultVSize)))
        __builtin_trap(); // every text of a record read ends inside its field

    const CapabilityRecord written = WrittenRecord();
    if (CapabilityCache_Write(ScratchFolder().c_str(), &written) != 0)
        __builtin_trap(); // a damaged file is started afresh, never a reason to fail
    CapabilityRecord back{};
    if (CapabilityCache_Read(ScratchFolder().c_str(), "FZ1234-B", &back) != 0 ||
        back.camNum != written.camNum || back.flag != written.flag ||
        std::strcmp(back.videoUrl, written.videoUrl) != 0 ||
        std::strcmp(back.defaultVSize, written.defaultVSize) != 0)
        __builtin_trap();
    return 0;
}

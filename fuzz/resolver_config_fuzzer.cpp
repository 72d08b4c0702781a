// libFuzzer target: the resolver configuration reader over a resolv.conf of arbitrary text. The first byte is
// the caller's capacity; no more servers than that may come back, each from a "nameserver" line.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/resolver_config.h"
#include "fuzz/scratch_folder.h"

namespace {

std::string configFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    configFile = ScratchFolder() + "/resolv.conf";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    WriteScratchFile(configFile, data + 1, size - 1);

    const uint32_t capacity = data[0] % 9;
    uint32_t servers[8 + 1];
    servers[capacity] = 0xA5A5A5A5; // just past what the caller offers
    uint32_t count = 0xFFFFFFFF;
    if (Platform_GetDnsServers(configFile.c_str(), servers, capacity, &count) != 0)
        __builtin_trap(); // the file is there to read
    if (count > capacity || servers[capacity] != 0xA5A5A5A5)
        __builtin_trap();
    return 0;
}

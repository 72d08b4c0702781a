// libFuzzer target: the state store's reader over a store file of arbitrary bytes (a file a crash, another
// program or another version may have left). The first byte picks the name asked for and the caller's buffer
// size; the rest is the file. A value written must then be read back unchanged, and a deleted name not at
// all.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/runtime_paths.h"
#include "fuzz/scratch_folder.h"
#include "platform/state_store.h"

namespace {

constexpr char kStore[] = "Fuzz/records";
const char* const kNames[] = {"alias0", "firewall", "a=b", "%41", "", "name with\nnewline"};
std::string storeFile; // the file of kStore under this run's own state directory

} // namespace

// Every run of this program gets a fresh state directory of its own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("XDG_STATE_HOME", ScratchFolder().c_str(), 1);
    storeFile = platform::StateDirectory() + "/Fuzz/records";
    char probe[2];
    Platform_StateRead(kStore, "x", probe, sizeof probe); // makes the store's folder
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const char* name = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
    const uint32_t valueSize = data[0] / 8 + 1;
    WriteScratchFile(storeFile, data + 1, size - 1);

    char value[64];
    std::memset(value, 'x', sizeof value);
    if (Platform_StateRead(kStore, name, value, valueSize) == 0 && std::strlen(value) >= valueSize)
        __builtin_trap(); // the copy must end inside the caller's buffer

    const char written[] = "169.254.1.2 = %0A\r\nvalue";
    if (Platform_StateWrite(kStore, name, written) != 0)
        return 0;
    char back[sizeof written];
    if (Platform_StateRead(kStore, name, back, sizeof back) != 0 || std::strcmp(back, written) != 0)
        __builtin_trap(); // a value written must be read back as it was
    if (Platform_StateDelete(kStore, name) != 0 || Platform_StateRead(kStore, name, back, sizeof back) == 0)
        __builtin_trap(); // and a deleted one not at all
    return 0;
}

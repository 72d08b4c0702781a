// libFuzzer target: a legacy device's system-information reply of arbitrary bytes. Whatever it holds, every
// text field of an accepted reply stays NUL-terminated inside its field, and a rejected reply leaves the
// record empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/os_result.h"
#include "devctl/sysinfo/sysinfo_reply.h"

namespace {

template <size_t N> void CheckTerminated(const char (&field)[N]) {
    if (memchr(field, '\0', N) == nullptr)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SysinfoReply reply;
    int32_t result =
        SysinfoReply_Parse(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), &reply);
    if (result != OS_OK) {
        if (reply.present != 0 || reply.model[0] != '\0')
            abort();
        return 0;
    }
    CheckTerminated(reply.model);
    CheckTerminated(reply.hostName);
    CheckTerminated(reply.location);
    CheckTerminated(reply.rtspAccessName);
    for (const auto& preset : reply.preset)
        CheckTerminated(preset);
    return 0;
}

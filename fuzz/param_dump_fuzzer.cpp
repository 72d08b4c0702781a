// libFuzzer target: the reader of a device's whole parameter list (setrova-cli params dump). Every parameter
// read must come from one complete name='value' line of the reply: its name holds no "='" and its value no
// line end of the list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/param_dump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t used = 0;
    for (const DumpedParameter& parameter : ParamDump_Read(text)) {
        if (parameter.name.find("='") != std::string::npos ||
            parameter.value.find("'\r\n") != std::string::npos)
            __builtin_trap();
        used += parameter.name.size() + parameter.value.size() + 5; // =' and '\r\n
        ParamDump_IsSecret(parameter.name);
    }
    if (used > text.size())
        __builtin_trap(); // no byte of the reply read twice
    return 0;
}

// The server keeper's trace lines.
#ifndef SETROVA_KEEPER_KEEPER_TRACE_H
#define SETROVA_KEEPER_KEEPER_TRACE_H

#include <cstdint>
#include <cstdio>
#include <string>

// "[CServerKeeper] <step> SCODE:<code in upper-case hex>", the line written after each library step.
inline std::string KeeperTrace_Code(const char* step, int32_t code) {
    char line[128];
    std::snprintf(line, sizeof line, "[CServerKeeper] %s SCODE:%X", step, static_cast<unsigned>(code));
    return line;
}

// "[CServerKeeper] <step>:<code in lower-case hex>", the line apply writes after each of its steps.
inline std::string KeeperTrace_Step(const char* step, int32_t code) {
    char line[128];
    std::snprintf(line, sizeof line, "[CServerKeeper] %s:%x", step, static_cast<unsigned>(code));
    return line;
}

#endif

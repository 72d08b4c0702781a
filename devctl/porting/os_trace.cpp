/*
 * Formats trace lines onto an atomically held stream, using the standard output while none is set.
 */
#include "devctl/porting/os_trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<FILE*> traceStream{nullptr}; // nullptr: the standard output
}

void OSTrace(const char* format, ...) {
    // Read once, so each line goes wholly to one stream.
    FILE* stream = traceStream.load();
    if (stream == nullptr)
        stream = stdout;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stream, format, arguments);
    va_end(arguments);
}

void OSTrace_SetStream(FILE* stream) {
    traceStream.store(stream);
}

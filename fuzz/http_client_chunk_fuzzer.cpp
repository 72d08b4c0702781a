// libFuzzer target: a chunked body's size lines, read one after another as the HTTP client reads them,
// skipping each chunk's data, until the last chunk or the end of the input.
#include <stdio.h>

#include <cstddef>
#include <cstdint>

#include "httpclient/http_client_context.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Skipped characters are traced; the fuzzer needs none of it.
    return freopen("/dev/null", "w", stdout) == nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    uint32_t left = size > 65536 ? 65536 : (uint32_t)size;
    while (left > 0) {
        uint32_t chunk = 0;
        uint32_t consumed = 0;
        const HTTPClientChunkLine outcome = HTTPClient_ReadChunkSizeLine(bytes, left, &chunk, &consumed);
        if (outcome != HTTPCLIENT_CHUNK_LINE_READ)
            break;
        if (consumed < 2 || consumed > left || chunk > HTTPCLIENT_CHUNK_SIZE_MAX)
            __builtin_trap();
        if (chunk == 0)
            break;
        bytes += consumed;
        left -= consumed;
        const uint32_t skip = chunk < left ? chunk : left;
        bytes += skip;
        left -= skip;
    }
    return 0;
}

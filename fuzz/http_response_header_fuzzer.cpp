// libFuzzer target: a device's (or proxy's) response header as it arrives, byte by byte, and the status
// evaluation that reads its status line, Content-Length and challenges.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "devctl/http/http_response_header.h"
#include "devctl/http/http_status.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char buffer[DEVICE_HTTP_HEADER_BUFFER];
    HttpHeaderReader reader;
    HttpHeader_Begin(&reader, buffer);
    HttpHeaderProgress progress = HTTP_HEADER_INCOMPLETE;
    for (size_t i = 0; i < size && progress == HTTP_HEADER_INCOMPLETE; ++i)
        progress = HttpHeader_Append(&reader, data[i]);
    // Whatever came in, the gathered text stays inside its buffer and terminated.
    if (reader.length > HTTP_HEADER_MAX_LENGTH || buffer[reader.length] != '\0')
        __builtin_trap();
    if (progress != HTTP_HEADER_COMPLETE)
        return 0;
    const uint32_t status = HttpHeader_Status(buffer);
    if (status > 999)
        __builtin_trap();
    HttpHeader_ContentLength(buffer);
    HttpAuthSide device;
    HttpAuthSide proxy;
    HttpAuthSide_Begin(&device, "10.0.0.1:80", "root", "pw", 0);
    HttpAuthSide_Begin(&proxy, "10.0.0.2:3128", "p", "pw", 1);
    // Twice, so the same-kind and stale rules run on the second pass.
    for (int pass = 0; pass < 2; ++pass) {
        const HttpStatusOutcome outcome = HttpStatus_Evaluate(buffer, pass, &device, &proxy);
        if (outcome.status != status ||
            !std::memchr(device.challenge.realm, 0, sizeof device.challenge.realm) ||
            !std::memchr(proxy.challenge.nonce, 0, sizeof proxy.challenge.nonce))
            __builtin_trap();
    }
    return 0;
}

#include "devctl/api/server_result.h"

#include <stddef.h>

#include "base/os_result.h"

namespace {

struct ResultMapping {
    int32_t inner;
    int32_t result;
};

// Legacy CGI status words (200 to 206), the legacy transport's and the HTTP client's codes, and the
// parameter layer's, as the public layer reports them.
const ResultMapping kMappings[] = {
    {200, SERVER_E_CONNECT_FAILED},
    {(int32_t)0x8004020B, SERVER_E_CONNECT_FAILED},
    {201, SERVER_E_AUTH_REFUSED},
    {(int32_t)0x80040201, SERVER_E_AUTH_REFUSED},
    {(int32_t)0x80060301, SERVER_E_AUTH_REFUSED},
    {(int32_t)0x80070082, SERVER_E_AUTH_REFUSED},
    {202, SERVER_E_LEGACY_202},
    {203, SERVER_E_LEGACY_203_204},
    {204, SERVER_E_LEGACY_203_204},
    {205, SERVER_E_LEGACY_205},
    {206, SERVER_E_LEGACY_206},
    {(int32_t)0x80070043, SERVER_E_LEGACY_206},
    {0x80020, SERVER_MORE_DATA},
    {(int32_t)0x80040205, SERVER_E_TIMEOUT},
    {(int32_t)0x80070042, SERVER_E_TIMEOUT},
    {(int32_t)0x80070073, SERVER_E_TIMEOUT},
    {(int32_t)0x80040206, SERVER_E_CGI_MISSING},
    {(int32_t)0x80070083, SERVER_E_CGI_MISSING},
    {(int32_t)0x80080001, SERVER_E_TOO_MANY_REQUESTS},
};

} // namespace

int32_t ServerResult_Map(int32_t innerResult) {
    for (const ResultMapping& mapping : kMappings) {
        if (mapping.inner == innerResult)
            return mapping.result;
    }
    return innerResult;
}

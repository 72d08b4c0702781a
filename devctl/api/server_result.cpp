/*
 * Translates inner-layer result codes into the public codes through a fixed lookup table. Several
 * inner codes may share one public code, and any code not in the table passes through unchanged.
 */
#include "devctl/api/server_result.h"

#include <stddef.h>

#include "base/os_result.h"
#include "devctl/http/device_http_result.h"
#include "devctl/legacy/legacy_result.h"
#include "devctl/param/param_result.h"

namespace {

// One pair: an inner code and the public code it is reported as.
struct ResultMapping {
    int32_t inner;
    int32_t result;
};

// Legacy CGI status words, the legacy transport's and the device HTTP client's codes, and the parameter
// layer's, as the public layer reports them.
const ResultMapping kMappings[] = {
    {LEGACY_STATUS_CONNECT_FAILED, SERVER_E_CONNECT_FAILED},
    {LEGACY_TRANSPORT_E_STATUS, SERVER_E_CONNECT_FAILED},
    {LEGACY_STATUS_AUTH_REFUSED, SERVER_E_AUTH_REFUSED},
    {LEGACY_TRANSPORT_E_AUTH, SERVER_E_AUTH_REFUSED},
    {LEGACY_E_FTP_REFUSED, SERVER_E_AUTH_REFUSED},
    {DEVICE_HTTP_E_REFUSED, SERVER_E_AUTH_REFUSED},
    {LEGACY_STATUS_202, SERVER_E_LEGACY_202},
    {LEGACY_STATUS_203, SERVER_E_LEGACY_203_204},
    {LEGACY_STATUS_204, SERVER_E_LEGACY_203_204},
    {LEGACY_STATUS_205, SERVER_E_LEGACY_205},
    {LEGACY_STATUS_206, SERVER_E_LEGACY_206},
    {OS_E_STATUS_206, SERVER_E_LEGACY_206},
    {PARAM_MORE_DATA, SERVER_MORE_DATA},
    {LEGACY_TRANSPORT_E_TIMEOUT, SERVER_E_TIMEOUT},
    {OS_E_TIMEOUT, SERVER_E_TIMEOUT},
    {OS_E_SEND_RECV_TIMEOUT, SERVER_E_TIMEOUT},
    {LEGACY_TRANSPORT_E_NOT_FOUND, SERVER_E_CGI_MISSING},
    {DEVICE_HTTP_E_NOT_FOUND, SERVER_E_CGI_MISSING},
    {PARAM_E_TOO_MANY_REQUESTS, SERVER_E_TOO_MANY_REQUESTS},
};

} // namespace

int32_t ServerResult_Map(int32_t innerResult) {
    // A linear search in which the first matching entry wins; for example, LEGACY_STATUS_203 and
    // LEGACY_STATUS_204 both become SERVER_E_LEGACY_203_204.
    for (const ResultMapping& mapping : kMappings) {
        if (mapping.inner == innerResult)
            return mapping.result;
    }
    // Unmatched codes, SERVER_OK included, are returned as they are, so callers see the inner code
    // for anything not listed.
    return innerResult;
}

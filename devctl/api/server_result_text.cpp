// ServerResult_Text: the text of every code the whole library can return. It belongs to the library bound to
// its inner libraries, because codes the public layer passes through unchanged are named by the inner
// library that owns them.
#include <stddef.h>

#include "base/os_result.h"
#include "devctl/api/server_result.h"
#include "devctl/http/device_http_result.h"
#include "devctl/legacy/legacy_result.h"
#include "devctl/param/param_result.h"

namespace {

struct ResultText {
    int32_t code;
    const char* text;
};

const ResultText kTexts[] = {
    {SERVER_OK, "success"},
    {SERVER_E_WRONG_HANDLE, "wrong or freed handle"},
    {SERVER_E_OUT_OF_MEMORY, "out of memory"},
    {SERVER_E_BAD_ARGUMENT, "bad argument"},
    {SERVER_E_VERSION, "interface version not supported"},
    {SERVER_E_NO_MANAGER_SLOT, "no free manager slot"},
    {SERVER_E_NO_PARAMETER_API, "the parameter interface is not available"},
    {SERVER_E_NO_LEGACY_API, "the legacy interface is not available"},
    {SERVER_E_NOT_CONNECTED, "the manager is not connected"},
    {SERVER_E_LEGACY_UNKNOWN_NAME, "parameter name unknown to a legacy device"},
    {SERVER_E_PARAM_NOT_FOUND, "parameter not found"},
    {SERVER_E_CHANGES_PENDING, "password change refused while changes are pending"},
    {SERVER_E_TIMEOUT, "time-out"},
    {SERVER_E_AUTH_REFUSED, "authentication refused"},
    {SERVER_E_CONNECT_FAILED, "connection failed"},
    {SERVER_E_CGI_MISSING, "the CGI does not exist on the device"},
    {SERVER_E_NOT_THIS_FAMILY, "not this model family"},
    {SERVER_E_LEGACY_202, "legacy device status 202"},
    {SERVER_E_LEGACY_203_204, "legacy device status 203 or 204"},
    {SERVER_E_LEGACY_205, "legacy device status 205"},
    {SERVER_E_LEGACY_206, "legacy device status 206"},
    {SERVER_E_NO_INTERFACE, "neither inner interface could be created"},
    {SERVER_E_TOO_MANY_REQUESTS, "too many concurrent requests on one manager"},
    {SERVER_MORE_DATA, "the reply was larger than the buffer"},
};

} // namespace

const char* ServerResult_Text(int32_t code) {
    for (const ResultText& entry : kTexts) {
        if (entry.code == code)
            return entry.text;
    }
    // Codes the public layer passes through unchanged are named by the inner library that owns their range;
    // the porting layer names the generic codes (and says "unknown" for the rest).
    switch (OS_RESULT_RANGE(code)) {
    case PARAM_RESULT_RANGE:
        return ParamResult_Text(code);
    case DEVICE_HTTP_RESULT_RANGE:
        return DeviceHttpResult_Text(code);
    case LEGACY_RESULT_RANGE:
    case LEGACY_TRANSPORT_RESULT_RANGE:
        return LegacyResult_Text(code);
    default:
        return OSResult_Text(code);
    }
}

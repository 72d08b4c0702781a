// ServerResult_Text: the text of every code the whole library can return. It belongs to the library bound to
// its inner libraries, because codes the public layer passes through unchanged are named by the inner
// library that owns them.
#include <stddef.h>

#include "base/os_result.h"
#include "devctl/api/server_result.h"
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
    // Codes of the inner layers that reach callers unchanged.
    {(int32_t)0x80060308, "the device could not be opened"},
    {(int32_t)0x80070081, "no valid HTTP response header"},
    {(int32_t)0x80070084, "HTTP 503: service unavailable"},
    {(int32_t)0x80070085, "HTTP 405: method not allowed"},
    {(int32_t)0x80070086, "HTTP 500: server error"},
    {(int32_t)0x80070087, "unexpected HTTP status"},
    {(int32_t)0x8007008C, "the device closed the connection before replying"},
    {(int32_t)0x8007008E, "HTTP 403: forbidden"},
};

} // namespace

const char* ServerResult_Text(int32_t code) {
    for (const ResultText& entry : kTexts) {
        if (entry.code == code)
            return entry.text;
    }
    // The parameter layer and the porting layer name their own codes (the latter says "unknown" for the
    // rest).
    if ((static_cast<uint32_t>(code) & 0xFFFF0000u) == 0x80080000u)
        return ParamResult_Text(code);
    return OSResult_Text(code);
}

// Texts of the device HTTP client's result codes.
#include "devctl/http/device_http_result.h"

#include "base/os_result.h"

// Matches the code by exact value against the client's own codes; every other value, OS_OK and the
// porting layer's codes included, is named by OSResult_Text instead.
const char* DeviceHttpResult_Text(int32_t code) {
    switch (code) {
    // Has a text although the result header marks it as internal and never returned by a request.
    case DEVICE_HTTP_RETRY_WITH_CREDENTIALS:
        return "retry with credentials";
    // Not a failure: the reply filled the caller's buffer and the handle stays open for
    // DeviceHttp_ContinueRead until DeviceHttp_Release.
    case DEVICE_HTTP_MORE_DATA:
        return "the reply filled the buffer";
    case DEVICE_HTTP_E_BAD_HEADER:
        return "no valid HTTP response header";
    case DEVICE_HTTP_E_REFUSED:
        return "authentication refused";
    case DEVICE_HTTP_E_NOT_FOUND:
        return "HTTP 404: the CGI does not exist";
    case DEVICE_HTTP_E_UNAVAILABLE:
        return "HTTP 503: service unavailable";
    case DEVICE_HTTP_E_METHOD:
        return "HTTP 405: method not allowed";
    case DEVICE_HTTP_E_SERVER_ERROR:
        return "HTTP 500: server error";
    case DEVICE_HTTP_E_STATUS:
        return "unexpected HTTP status";
    case DEVICE_HTTP_E_PROXY_TIMEOUT:
        return "time-out connecting to the proxy";
    case DEVICE_HTTP_E_PROXY_REFUSED:
        return "connecting to the proxy failed";
    case DEVICE_HTTP_E_PROXY_BAD_HEADER:
        return "no valid HTTP response header from the proxy";
    case DEVICE_HTTP_E_PROXY_UNREACHABLE:
        return "the proxy's host name could not be resolved";
    case DEVICE_HTTP_E_CLOSED_EARLY:
        return "the device closed the connection before replying";
    case DEVICE_HTTP_E_PROXY_CLOSED_EARLY:
        return "the proxy closed the connection before replying";
    case DEVICE_HTTP_E_FORBIDDEN:
        return "HTTP 403: forbidden";
    case DEVICE_HTTP_E_REPLY_TOO_LARGE:
        return "the reply is too large";
    // Like OS_E_PEER_CLOSED, this ends a body normally rather than marking an error, so callers
    // reading a body treat it as the end of the data.
    case DEVICE_HTTP_E_NO_MORE_DATA:
        return "no more data";
    default:
        // The rest of the 0x8007xxxx range, and the generic codes, are the porting layer's.
        return OSResult_Text(code);
    }
}

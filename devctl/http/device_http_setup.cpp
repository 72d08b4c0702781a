// Filling the addressing and URL fields of a request record.
#include <stdio.h>
#include <string.h>

#include "base/os_result.h"
#include "devctl/http/device_http.h"

namespace {

// Copies text into a fixed field; false (and the field untouched) when it does not fit.
bool CopyField(char* field, size_t size, const char* text, size_t length) {
    // A length equal to the size is refused too, since one byte must stay for the NUL: with a size
    // of 129, 128 characters fit and 129 do not.
    if (length >= size)
        return false;
    memcpy(field, text, length);
    field[length] = '\0';
    return true;
}

} // namespace

int32_t DeviceHttp_SetupRequest(DeviceHttpRequest* request, int useProxy, const char* proxyHost,
                                uint16_t proxyPort, const char* targetHost, uint16_t targetPort) {
    // proxyHost is required only when useProxy is set; targetHost is always needed because the
    // Host text names it.
    if (request == nullptr || targetHost == nullptr || (useProxy && proxyHost == nullptr))
        return OS_E_BAD_ARGUMENT;
    char prefix[DEVICE_HTTP_PREFIX_SIZE] = "";
    if (useProxy) {
        const int written = snprintf(prefix, sizeof prefix, "http://%s:%d", targetHost, (int)targetPort);
        if (written < 0 || (size_t)written >= sizeof prefix)
            return OS_E_BAD_ARGUMENT;
    }
    const char* connectHost = useProxy ? proxyHost : targetHost;
    // Both lengths are checked before any field is written, so a refused call leaves the record as
    // it was and the CopyField calls below cannot fail.
    if (strlen(connectHost) >= sizeof request->connectHost ||
        strlen(targetHost) >= sizeof request->hostHeader)
        return OS_E_BAD_ARGUMENT;
    CopyField(request->connectHost, sizeof request->connectHost, connectHost, strlen(connectHost));
    request->connectPort = useProxy ? proxyPort : targetPort;
    CopyField(request->absolutePrefix, sizeof request->absolutePrefix, prefix, strlen(prefix));
    CopyField(request->hostHeader, sizeof request->hostHeader, targetHost, strlen(targetHost));
    return OS_OK;
}

int32_t DeviceHttp_SetUrl(DeviceHttpRequest* request, const char* url) {
    if (request == nullptr || url == nullptr)
        return OS_E_BAD_ARGUMENT;
    // strcspn gives the length up to the first "?" or the end, so the query keeps its "?":
    // "/a/b?x=1" gives path "/a/b" and query "?x=1", and a URL without "?" gets an empty query.
    const size_t pathLength = strcspn(url, "?");
    const char* query = url + pathLength;
    if (pathLength >= sizeof request->path || strlen(query) >= sizeof request->query)
        return OS_E_BAD_ARGUMENT;
    CopyField(request->path, sizeof request->path, url, pathLength);
    CopyField(request->query, sizeof request->query, query, strlen(query));
    return OS_OK;
}

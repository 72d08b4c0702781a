// One HTTP GET of a check-IP service through the HTTP client library, and how its outcome reads as a DDNS
// result.
#include <stdio.h>
#include <string.h>

#include "ddns/ddns_client_context.h"
#include "devctl/porting/os_trace.h"

namespace {

// The time-out field is filled in microseconds, so 20 seconds becomes 20000000.
constexpr uint32_t kMicrosecondsPerSecond = 1000000;

// Fills a request record from zeros: host, port, path, User-Agent, time-out and the client's response
// buffer.
void MakeUpHTTPClientInfo(DDNSClient* client, HTTPClientInfo* info, const char* host, uint16_t port,
                          const char* path, uint32_t timeoutSeconds, const char* userAgent) {
    // Starts from zeros, so a field that is not set, such as the User-Agent when none is given,
    // stays an empty string.
    memset(info, 0, sizeof *info);
    // snprintf cuts a host longer than the field and always ends it with a NUL, and the same holds
    // for the path and User-Agent.
    snprintf(info->serverHost, sizeof info->serverHost, "%s", host);
    info->serverPort = port;
    snprintf(info->uri, sizeof info->uri, "%s", path);
    if (userAgent)
        snprintf(info->userAgent, sizeof info->userAgent, "%s", userAgent);
    info->timeout = timeoutSeconds * kMicrosecondsPerSecond;
    // The HTTP client writes the answer straight into the client's buffer. After the GET,
    // responseSize is read back as the count of bytes received.
    info->responseBuffer = client->response;
    info->responseSize = sizeof client->response;
}

} // namespace

int32_t DDNSClient_MapHttpResult(int32_t httpResult, uint32_t received) {
    switch (httpResult) {
    case HTTPCLIENT_OK:
        // A successful GET that brought no bytes still counts as a network error.
        return received > 0 ? DDNS_OK : DDNS_E_NETWORK;
    case HTTPCLIENT_STATUS_BAD_REQUEST:
    case HTTPCLIENT_STATUS_NOT_FOUND:
    case HTTPCLIENT_STATUS_TOO_LARGE:
        return DDNS_E_UNKNOWNRESPONSE;
    case HTTPCLIENT_STATUS_UNAUTHORIZED:
        return DDNS_E_AUTH;
    case HTTPCLIENT_STATUS_SERVER_ERROR:
    case HTTPCLIENT_STATUS_UNAVAILABLE:
        return DDNS_E_SERVER;
    default:
        return DDNS_E_NETWORK;
    }
}

int32_t DDNSClient_Communicate(DDNSClient* client, const char* host, uint16_t port, const char* path,
                               uint32_t timeoutSeconds, const char* userAgent) {
    if (!client || !host || !path) {
        OSTrace("[DDNSClient_Communicate] Invalid arguments\r\n");
        return DDNS_E_INVALIDARG;
    }
    // Cleared first, so an earlier exchange's answer never shows through a shorter or failed one.
    memset(client->response, 0, sizeof client->response);
    HTTPClientInfo info;
    MakeUpHTTPClientInfo(client, &info, host, port, path, timeoutSeconds, userAgent);
    const int32_t httpResult = HTTPClient_Get(client->http, &info);
    if (httpResult != HTTPCLIENT_OK)
        OSTrace("[DDNSClient_Communicate] HTTP get failed with error: %8x\r\n",
                static_cast<unsigned>(httpResult));
    // The received count is passed only for a successful GET; on any other result it is 0.
    return DDNSClient_MapHttpResult(httpResult, httpResult == HTTPCLIENT_OK ? info.responseSize : 0);
}

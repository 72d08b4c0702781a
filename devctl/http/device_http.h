/* The device HTTP client: HTTP/1.0 requests to a device over the asynchronous socket service, with Basic and
 * Digest authentication on demand and the service's credential cache per host and directory.
 *
 * A request is started by one of the DeviceHttp_Start functions, from any thread; it runs on the service
 * thread and ends with exactly one call of its completion callback there (result, bytes received). The
 * request's context is freed after the callback, except when a caller-buffer reply filled the buffer
 * (DEVICE_HTTP_MORE_DATA): then the handle stays open for DeviceHttp_ContinueRead until
 * DeviceHttp_Release. */
#ifndef SETROVA_DEVICE_HTTP_H
#define SETROVA_DEVICE_HTTP_H

#include <stdint.h>

#include "devctl/http/device_http_result.h"
#include "devctl/porting/async_service.h"

#ifdef __cplusplus
extern "C" {
#endif

#define DEVICE_HTTP_HOST_SIZE 129
#define DEVICE_HTTP_PREFIX_SIZE 160
#define DEVICE_HTTP_PATH_SIZE 1025  /* up to 1024 characters with the leading "/" */
#define DEVICE_HTTP_QUERY_SIZE 1025 /* up to 1024 characters with the leading "?" */
#define DEVICE_HTTP_USER_SIZE 65
#define DEVICE_HTTP_PASSWORD_SIZE 66
#define DEVICE_HTTP_COOKIE_SIZE 64
#define DEVICE_HTTP_HEADER_BUFFER 20000

/* Option bits. */
#define DEVICE_HTTP_OPTION_CAMCFG_RELAY 1    /* "CamCfgRelay: yes" */
#define DEVICE_HTTP_OPTION_ONE_SOCKET 2      /* "OneSocket: yes" */
#define DEVICE_HTTP_OPTION_VERIFY_PASS_PROXY 4 /* "VerifyPassProxy: yes" */

/* The request record, copied into each request's context. */
typedef struct DeviceHttpRequest {
    char connectHost[DEVICE_HTTP_HOST_SIZE]; /* where to connect: the target, or the proxy */
    uint16_t connectPort;
    char absolutePrefix[DEVICE_HTTP_PREFIX_SIZE]; /* "http://%s:%d" when going through a proxy, else "" */
    uint32_t tunnelKind;                          /* 1: "rtsp" tunnel headers, else "qmtx" */
    uint32_t post;
    uint32_t tunnelled;                           /* the request carries "x-sessioncookie" */
    char hostHeader[DEVICE_HTTP_HOST_SIZE];       /* the "Host:" text: always the target host */
    char path[DEVICE_HTTP_PATH_SIZE];
    char query[DEVICE_HTTP_QUERY_SIZE];           /* "" or "?..." */
    char user[DEVICE_HTTP_USER_SIZE];
    char password[DEVICE_HTTP_PASSWORD_SIZE];
    char proxyUser[DEVICE_HTTP_USER_SIZE];
    char proxyPassword[DEVICE_HTTP_PASSWORD_SIZE];
    char sessionCookie[DEVICE_HTTP_COOKIE_SIZE];
    const char* queryOverride;                    /* when set, replaces `query` (must outlive the request) */
    uint32_t receiveTimeoutMs;                    /* the whole request's budget: connect, send, every read and
                                                   * the retries; 0: none */
    uint32_t options;                             /* DEVICE_HTTP_OPTION_* */
    uint32_t tunnelMode;                          /* send CONNECT to the proxy first */
} DeviceHttpRequest;

/* Fills the addressing fields: with a proxy, connect to the proxy and put "http://target:port" before the
 * path; without, connect to the target. The "Host:" text is always the target host. OS_E_BAD_ARGUMENT for
 * texts that do not fit. */
int32_t DeviceHttp_SetupRequest(DeviceHttpRequest* request, int useProxy, const char* proxyHost,
                                uint16_t proxyPort, const char* targetHost, uint16_t targetPort);
/* Cuts `url` at its first "?" into path and query; OS_E_BAD_ARGUMENT when either part exceeds 1024
 * characters. */
int32_t DeviceHttp_SetUrl(DeviceHttpRequest* request, const char* url);

/* The growing reply store of the parameter layer: NUL-terminated text, read in 1024-byte pieces, whose
 * capacity starts at 20480 bytes and doubles when it is full. A body over 8 MiB ends the request with
 * DEVICE_HTTP_E_REPLY_TOO_LARGE. The client grows it on the service thread while the caller waits. */
typedef struct DeviceHttpStore {
    char* text;
    uint32_t capacity;
    uint32_t length;
} DeviceHttpStore;

typedef struct DeviceHttpHandle DeviceHttpHandle;

/* Runs on the service thread once per request. */
typedef void (*DeviceHttpCallback)(void* userData, int32_t result, uint32_t bytesReceived);

/* `owner` is what AsyncService_CancelOwner cancels the request by (the manager). */
int32_t DeviceHttp_StartIntoStore(AsyncService* service, void* owner, const DeviceHttpRequest* request,
                                  DeviceHttpStore* store, DeviceHttpCallback callback, void* userData);
/* Reads the body into buffer (kept NUL-terminated, so at most size-1 bytes) until the peer closes
 * (result 0) or the buffer is full (DEVICE_HTTP_MORE_DATA, and *outHandle, when given, stays open for
 * DeviceHttp_ContinueRead). */
int32_t DeviceHttp_StartIntoBuffer(AsyncService* service, void* owner, const DeviceHttpRequest* request,
                                   char* buffer, uint32_t size, DeviceHttpCallback callback, void* userData,
                                   DeviceHttpHandle** outHandle);
int32_t DeviceHttp_ContinueRead(DeviceHttpHandle* handle, char* buffer, uint32_t size,
                                DeviceHttpCallback callback, void* userData);
/* Reads the body to its end and drops it: bytesReceived counts its bytes. The connection ends after the
 * device has ended it, never with reply bytes unread, which would reset it while the device's CGI may still
 * be at work. The request's receive time-out bounds the whole. */
int32_t DeviceHttp_StartDiscardingBody(AsyncService* service, void* owner, const DeviceHttpRequest* request,
                                       DeviceHttpCallback callback, void* userData);
/* Completes once the response header is in (bytesReceived = its length, copied into header); the caller
 * then reads the body through DeviceHttp_Connection and releases the handle. */
int32_t DeviceHttp_StartHeaderOnly(AsyncService* service, void* owner, const DeviceHttpRequest* request,
                                   char* header, uint32_t headerSize, DeviceHttpCallback callback,
                                   void* userData, DeviceHttpHandle** outHandle);
AsyncConnection* DeviceHttp_Connection(DeviceHttpHandle* handle);
/* Closes a kept handle's connection and frees it; clears the pointer. */
int32_t DeviceHttp_Release(DeviceHttpHandle** handle);

#ifdef __cplusplus
}
#endif

#endif

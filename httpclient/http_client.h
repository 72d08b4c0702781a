/* The HTTP client library: a small synchronous HTTP/1.1 GET client for check-IP services and a router's
 * device description. One request runs on the caller's thread over a non-blocking TCP socket, bounded by one
 * time budget that covers connecting, sending and receiving together. The body is delivered as
 * NUL-terminated text into a buffer the caller supplies. No credentials are ever sent.
 *
 * A client context is used by one thread at a time; it can run any number of requests one after another.
 * Result codes: httpclient/http_client_result.h. */
#ifndef SETROVA_HTTP_CLIENT_H
#define SETROVA_HTTP_CLIENT_H

#include <stdint.h>

#include "httpclient/http_client_result.h"

#ifdef __cplusplus
extern "C" {
#endif

#define HTTPCLIENT_INTERFACE_VERSION 0x03020001u

#define HTTPCLIENT_HOST_SIZE 128
#define HTTPCLIENT_URI_SIZE 512
#define HTTPCLIENT_USER_AGENT_SIZE 256

/* The settings of one request. Fill it from all zeros, then set the fields below. */
typedef struct HTTPClientInfo {
    char serverHost[HTTPCLIENT_HOST_SIZE]; /* host name or dotted IPv4 address, NUL-terminated */
    uint32_t serverAddress;                /* network byte order; 0 (or 0xFFFFFFFF) = resolve serverHost */
    uint16_t serverPort;                   /* TCP port; must not be 0 */
    char uri[HTTPCLIENT_URI_SIZE];         /* request target (path and query); must not be empty */
    char userAgent[HTTPCLIENT_USER_AGENT_SIZE]; /* optional; empty = the library's own */
    uint32_t timeout;                           /* whole budget of the request in microseconds; not 0 */
    char* responseBuffer;                       /* receives the body as NUL-terminated text; cleared first */
    uint32_t responseSize;                      /* in: buffer size, not 0; out: body bytes delivered */
} HTTPClientInfo;

typedef struct HTTPClient HTTPClient;

/* HTTPClient_Create makes a zeroed client context into *outHandle; version must be
 * HTTPCLIENT_INTERFACE_VERSION. The caller owns the context and frees it with HTTPClient_Release, which
 * clears *handle; a release while a request runs is refused with HTTPCLIENT_E_RELEASEBUSY.
 * Create: 0, HTTPCLIENT_E_INVALIDHANDLE, HTTPCLIENT_E_VERSION, HTTPCLIENT_E_NOMEMORY. */
int32_t HTTPClient_Create(HTTPClient** outHandle, uint32_t version);
int32_t HTTPClient_Release(HTTPClient** handle);

/* Runs one GET and returns when it has ended: 0 for a 200 answer read to its end, a HTTPCLIENT_E_* failure,
 * or HTTPCLIENT_STATUS_BASE + index for another status (401 and 407 end at once, other statuses are read to
 * their end so the body is still in the buffer). When the request ran to its end, settings->responseSize
 * holds the number of body bytes delivered; after a failure or a 401/407 it is left as it was. A body must
 * be at least one byte shorter than the buffer: one that fills it gives HTTPCLIENT_E_RESPBUFFULL. */
int32_t HTTPClient_Get(HTTPClient* handle, HTTPClientInfo* settings);

#ifdef __cplusplus
}
#endif

#endif

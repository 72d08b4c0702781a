/* The context of one request in flight: its record, the shared request/header buffer, what it knows about
 * authentication, its connection and its reply sink. Touched only on the service thread once started. */
#ifndef SETROVA_HTTP_REQUEST_CONTEXT_H
#define SETROVA_HTTP_REQUEST_CONTEXT_H

#include <stdint.h>

#include "devctl/http/device_http.h"
#include "devctl/http/http_credentials.h"
#include "devctl/http/http_deadline.h"
#include "devctl/http/http_response_header.h"

typedef enum HttpRequestState {
    HTTP_STATE_IDLE,                  /* not started, or between a refusal and its retry */
    HTTP_STATE_CONNECTING,            /* the connection to the device or proxy is being opened */
    HTTP_STATE_SENDING_CONNECT,       /* the CONNECT request that opens a tunnel is going out */
    HTTP_STATE_READING_CONNECT_REPLY, /* the proxy's answer to CONNECT, byte by byte */
    HTTP_STATE_SENDING,               /* the request is going out */
    HTTP_STATE_READING_HEADER,        /* the response header, byte by byte */
    HTTP_STATE_READING_BODY,          /* the reply sink reads the body */
    HTTP_STATE_HANDED_OVER,           /* the caller holds the handle: more data to read, or the body itself */
    HTTP_STATE_DONE                   /* ended; the connection is closed */
} HttpRequestState;

typedef enum HttpReplySink {
    HTTP_SINK_STORE,  /* the parameter layer's growing store */
    HTTP_SINK_BUFFER, /* a caller's buffer, continued through the handle */
    HTTP_SINK_HEADER, /* the header only; the caller reads the body */
    HTTP_SINK_DISCARD /* the body is read to its end and dropped */
} HttpReplySink;

struct DeviceHttpHandle {
    AsyncService* service;
    CredentialCache* cache;
    void* owner;
    DeviceHttpRequest request;
    HttpRequestState state;
    HttpDeadline deadline; /* the request's receive time-out, over all its waits */

    /* The request text goes out of this buffer; the response header then comes into it. */
    char text[DEVICE_HTTP_HEADER_BUFFER];
    uint32_t textLength;
    HttpHeaderReader header;
    uint8_t headerByte;     /* the target of a one-byte asynchronous read */
    uint64_t contentLength; /* read from a 200 header; the body still ends only when the peer closes */

    HttpAuthSide device;
    HttpAuthSide proxy;
    int viaProxy;
    int tunnelMode;         /* open a tunnel with CONNECT before the request */
    int proxyRefusedTunnel; /* the proxy answered CONNECT with 403: go on without a tunnel */
    int tunnelOpen;

    AsyncConnection* connection;
    AsyncOperation operation;

    HttpReplySink sink;
    DeviceHttpStore* store;
    char* buffer; /* the caller's buffer or header buffer */
    uint32_t bufferSize;
    uint32_t bufferFilled;
    DeviceHttpHandle** outHandle; /* where the handle goes when the caller is to hold it, or NULL */
    int heldByCaller;             /* the handle was given out: only DeviceHttp_Release frees it */
    uint32_t bodyBytes;

    DeviceHttpCallback callback;
    void* userData;
};

/* Starts the request whose context is filled in (service thread). 0: it runs and its callback follows;
 * otherwise it did not start, nothing follows, and the caller frees the context. */
int32_t HttpRequest_Start(DeviceHttpHandle* context);
/* Continues reading a handed-over caller-buffer reply into the context's new buffer (service thread). Each
 * continued read has a budget of the receive time-out of its own: the time the caller took between reads is
 * not the device's. */
int32_t HttpRequest_ContinueBody(DeviceHttpHandle* context);
/* Closes the connection of a context the caller holds; a read in flight ends first (service thread). */
void HttpRequest_Close(DeviceHttpHandle* context);

#endif

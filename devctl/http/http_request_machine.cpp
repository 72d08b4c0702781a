// The request state machine: connect (through a CONNECT tunnel when asked), send, read the header byte by
// byte, evaluate the status, retry with credentials on a new connection, hand the body to the reply sink,
// finish. Everything here runs on the service thread, driven by the service's completion callbacks.
#include <stdio.h>
#include <string.h>

#include <string>

#include "devctl/http/http_authorization.h"
#include "devctl/http/http_reply_store.h"
#include "devctl/http/http_request_context.h"
#include "devctl/http/http_request_text.h"
#include "devctl/http/http_status.h"
#include "devctl/porting/os_memory.h"

namespace {

void ConnectOrRestart(DeviceHttpHandle* c);
void ReadHeader(DeviceHttpHandle* c);
void ReadBody(DeviceHttpHandle* c);

// The only place the state changes.
void SetState(DeviceHttpHandle* c, HttpRequestState state) {
    c->state = state;
}

// Closes the connection, gives back the cache entries, reports, and frees the context unless the caller
// holds it. Nothing of the context is touched after the callback of a context that is freed.
void Finish(DeviceHttpHandle* c, int32_t result, uint32_t bytes) {
    SetState(c, HTTP_STATE_DONE);
    HttpAuthSide_End(&c->device);
    HttpAuthSide_End(&c->proxy);
    AsyncConnection_Release(&c->connection);
    const bool freeAfterwards = !c->heldByCaller;
    c->callback(c->userData, result, bytes);
    if (freeAfterwards) {
        void* block = c;
        OSMemory_Free(&block);
    }
}

// Gives the handle to the caller, who reads on or releases it; the connection stays open.
void HandOver(DeviceHttpHandle* c, int32_t result, uint32_t bytes) {
    SetState(c, HTTP_STATE_HANDED_OVER);
    HttpAuthSide_End(&c->device);
    HttpAuthSide_End(&c->proxy);
    // The handle goes out once: a continued read that fills the buffer again must not write through the
    // start call's out pointer, which may have been a local of a call that has long returned.
    if (!c->heldByCaller) {
        c->heldByCaller = 1;
        *c->outHandle = c;
    }
    c->callback(c->userData, result, bytes);
}

DeviceHttpHandle* ContextOf(AsyncOperation* operation) {
    return static_cast<DeviceHttpHandle*>(operation->userData);
}

// A connection that ends before the first header byte: the device (or proxy) closed it right after accepting.
int32_t ClosedEarlyCode(const DeviceHttpHandle* c) {
    return c->viaProxy ? DEVICE_HTTP_E_PROXY_CLOSED_EARLY : DEVICE_HTTP_E_CLOSED_EARLY;
}

// Connect failures through a proxy are the proxy's: say so in the code.
int32_t ConnectFailureCode(const DeviceHttpHandle* c, int32_t result) {
    if (!c->viaProxy)
        return result;
    switch (result) {
    case OS_E_TIMEOUT:
        return DEVICE_HTTP_E_PROXY_TIMEOUT;
    case OS_E_CONNECT_LATER:
        return DEVICE_HTTP_E_PROXY_REFUSED;
    case OS_E_UNRESOLVED:
        return DEVICE_HTTP_E_PROXY_UNREACHABLE;
    default:
        return result;
    }
}

// Sets the operation's time-out to what is left of the request's budget; when nothing is left, ends the
// request with OS_E_TIMEOUT and returns false.
bool ArmWait(DeviceHttpHandle* c) {
    if (HttpDeadline_Next(&c->deadline, &c->operation.timeoutMs))
        return true;
    Finish(c, OS_E_TIMEOUT, c->bodyBytes);
    return false;
}

const char* MethodOf(const DeviceHttpHandle* c) {
    return c->request.post ? "POST" : "GET";
}

void SendText(DeviceHttpHandle* c, HttpRequestState state, AsyncCallback onSent) {
    SetState(c, state);
    if (!ArmWait(c))
        return;
    const int32_t result = AsyncConnection_Send(c->connection, &c->operation, onSent, c, c->textLength,
                                                reinterpret_cast<const uint8_t*>(c->text));
    if (result != OS_OK)
        Finish(c, result, 0);
}

void OnSent(AsyncOperation* operation) {
    DeviceHttpHandle* c = ContextOf(operation);
    if (operation->result != OS_OK) {
        const bool closed = operation->result == OS_E_PEER_CLOSED || operation->result == OS_E_SEND_RECV;
        Finish(c, closed ? ClosedEarlyCode(c) : operation->result, 0);
        return;
    }
    SetState(c, c->state == HTTP_STATE_SENDING_CONNECT ? HTTP_STATE_READING_CONNECT_REPLY
                                                       : HTTP_STATE_READING_HEADER);
    HttpHeader_Begin(&c->header, c->text);
    ReadHeader(c);
}

// The CONNECT request that asks the proxy for a tunnel to the device.
void SendConnect(DeviceHttpHandle* c) {
    char proxyLine[HTTP_AUTHORIZATION_LINE_SIZE];
    int32_t result = HttpAuthSide_Line(&c->proxy, c->cache, "/", "CONNECT", "/", proxyLine, sizeof proxyLine);
    if (result == OS_OK)
        result =
            HttpRequestText_ComposeConnect(&c->request, proxyLine, c->text, sizeof c->text, &c->textLength);
    if (result != OS_OK) {
        Finish(c, result, 0);
        return;
    }
    SendText(c, HTTP_STATE_SENDING_CONNECT, OnSent);
}

void SendRequest(DeviceHttpHandle* c) {
    char deviceLine[HTTP_AUTHORIZATION_LINE_SIZE];
    char proxyLine[HTTP_AUTHORIZATION_LINE_SIZE] = "";
    const DeviceHttpRequest* r = &c->request;
    // The Digest uri is the request target as the request line carries it (the query too, for GET): servers
    // compare the two and refuse a request whose uri leaves the query out.
    const std::string uri = std::string(r->path) + (r->post ? "" : HttpRequestText_Query(r));
    int32_t result = HttpAuthSide_Line(&c->device, c->cache, r->path, MethodOf(c), uri.c_str(), deviceLine,
                                       sizeof deviceLine);
    // Inside a tunnel the proxy only passes bytes on; it saw its credentials with the CONNECT.
    const bool proxyReadsRequest = c->viaProxy && !c->tunnelOpen;
    if (result == OS_OK && proxyReadsRequest)
        result = HttpAuthSide_Line(&c->proxy, c->cache, "/", MethodOf(c), uri.c_str(), proxyLine,
                                   sizeof proxyLine);
    if (result == OS_OK)
        result = HttpRequestText_Compose(r, proxyReadsRequest, deviceLine, proxyLine, c->text, sizeof c->text,
                                         &c->textLength);
    if (result != OS_OK) {
        Finish(c, result, 0);
        return;
    }
    SendText(c, HTTP_STATE_SENDING, OnSent);
}

void OnOpened(AsyncOperation* operation) {
    DeviceHttpHandle* c = ContextOf(operation);
    if (operation->result != OS_OK) {
        Finish(c, ConnectFailureCode(c, operation->result), 0);
        return;
    }
    c->tunnelOpen = 0;
    if (c->viaProxy && c->tunnelMode && !c->proxyRefusedTunnel)
        SendConnect(c);
    else
        SendRequest(c);
}

// A fresh connection for the first try and for every retry, so each request starts on a clean stream.
void ConnectOrRestart(DeviceHttpHandle* c) {
    AsyncConnection_Close(c->connection);
    SetState(c, HTTP_STATE_CONNECTING);
    if (!ArmWait(c))
        return;
    const int32_t result = AsyncConnection_Open(c->connection, &c->operation, c->request.connectHost,
                                                c->request.connectPort, OnOpened, c, c->operation.timeoutMs);
    if (result != OS_OK)
        Finish(c, result, 0);
}

void OnTunnelReply(DeviceHttpHandle* c) {
    if (HttpHeader_Status(c->text) == 403) {
        // This proxy does not tunnel: the request goes to it as an ordinary proxied request instead.
        c->proxyRefusedTunnel = 1;
        ConnectOrRestart(c);
        return;
    }
    const HttpStatusOutcome outcome = HttpStatus_Evaluate(c->text, 1, &c->device, &c->proxy);
    if (outcome.dropProxyEntry)
        HttpAuthSide_Drop(&c->proxy, c->cache);
    if (outcome.result == DEVICE_HTTP_RETRY_WITH_CREDENTIALS) {
        ConnectOrRestart(c);
    } else if (outcome.result != OS_OK) {
        Finish(c, outcome.result, 0);
    } else {
        HttpAuthSide_Confirm(&c->proxy, c->cache, "/");
        c->tunnelOpen = 1;
        SendRequest(c);
    }
}

void DeliverHeader(DeviceHttpHandle* c) {
    const uint32_t length = c->header.length < c->bufferSize - 1 ? c->header.length : c->bufferSize - 1;
    memcpy(c->buffer, c->text, length);
    c->buffer[length] = '\0';
    HandOver(c, OS_OK, length);
}

void OnResponseHeader(DeviceHttpHandle* c) {
    const HttpStatusOutcome outcome = HttpStatus_Evaluate(c->text, c->viaProxy, &c->device, &c->proxy);
    if (outcome.dropDeviceEntry)
        HttpAuthSide_Drop(&c->device, c->cache);
    if (outcome.dropProxyEntry)
        HttpAuthSide_Drop(&c->proxy, c->cache);
    if (outcome.result == DEVICE_HTTP_RETRY_WITH_CREDENTIALS) {
        ConnectOrRestart(c);
        return;
    }
    if (outcome.result != OS_OK) {
        Finish(c, outcome.result, 0);
        return;
    }
    HttpAuthSide_Confirm(&c->device, c->cache, c->request.path);
    if (c->viaProxy && !c->tunnelOpen)
        HttpAuthSide_Confirm(&c->proxy, c->cache, "/");
    c->contentLength = HttpHeader_ContentLength(c->text);
    if (c->sink == HTTP_SINK_HEADER) {
        DeliverHeader(c);
        return;
    }
    SetState(c, HTTP_STATE_READING_BODY);
    ReadBody(c);
}

void OnHeaderComplete(DeviceHttpHandle* c) {
    if (c->state == HTTP_STATE_READING_CONNECT_REPLY)
        OnTunnelReply(c);
    else
        OnResponseHeader(c);
}

// The header could not be read to its end: closed early, too long, or broken off.
void OnHeaderFailure(DeviceHttpHandle* c, int32_t result) {
    if (result == OS_E_PEER_CLOSED || result == OS_E_SEND_RECV) {
        if (c->header.length == 0)
            result = ClosedEarlyCode(c);
        else if (result == OS_E_PEER_CLOSED)
            result = c->viaProxy ? DEVICE_HTTP_E_PROXY_BAD_HEADER : DEVICE_HTTP_E_BAD_HEADER;
    }
    Finish(c, result, 0);
}

// Adds one byte; true when the header has ended or failed (and has been dealt with).
bool TakeHeaderByte(DeviceHttpHandle* c, uint8_t byte) {
    switch (HttpHeader_Append(&c->header, byte)) {
    case HTTP_HEADER_COMPLETE:
        OnHeaderComplete(c);
        return true;
    case HTTP_HEADER_TOO_LONG:
        Finish(c, DEVICE_HTTP_E_BAD_HEADER, 0);
        return true;
    case HTTP_HEADER_INCOMPLETE:
        break;
    }
    return false;
}

void OnHeaderByte(AsyncOperation* operation) {
    DeviceHttpHandle* c = ContextOf(operation);
    if (operation->result != OS_OK) {
        OnHeaderFailure(c, operation->result);
        return;
    }
    if (!TakeHeaderByte(c, c->headerByte))
        ReadHeader(c);
}

// Takes the bytes that are already there without waiting, and waits for one more only when none are.
void ReadHeader(DeviceHttpHandle* c) {
    for (;;) {
        uint8_t byte = 0;
        uint32_t got = 0;
        const int32_t result = AsyncConnection_TryRecv(c->connection, &byte, 1, &got);
        if (result != OS_OK) {
            OnHeaderFailure(c, result);
            return;
        }
        if (got == 0)
            break;
        if (TakeHeaderByte(c, byte))
            return;
    }
    if (!ArmWait(c))
        return;
    const int32_t result =
        AsyncConnection_Recv(c->connection, &c->operation, OnHeaderByte, c, 1, &c->headerByte, 1);
    if (result != OS_OK)
        Finish(c, result, 0);
}

// OS_E_PEER_CLOSED and DEVICE_HTTP_E_NO_MORE_DATA end a body normally: the body runs until the device closes.
bool EndsBodyNormally(int32_t result) {
    return result == OS_E_PEER_CLOSED || result == DEVICE_HTTP_E_NO_MORE_DATA;
}

void OnBodyPiece(AsyncOperation* operation) {
    DeviceHttpHandle* c = ContextOf(operation);
    const uint32_t bytes = operation->bytes;
    int32_t stored = OS_OK;
    if (c->sink == HTTP_SINK_STORE) {
        stored = HttpReplyStore_Append(c->store, bytes);
    } else if (c->sink == HTTP_SINK_BUFFER) {
        c->bufferFilled += bytes;
        c->buffer[c->bufferFilled] = '\0';
    }
    c->bodyBytes += bytes;
    if (stored != OS_OK)
        Finish(c, stored, c->bodyBytes);
    else if (EndsBodyNormally(operation->result))
        Finish(c, OS_OK, c->bodyBytes);
    else if (operation->result != OS_OK)
        Finish(c, operation->result, c->bodyBytes);
    else
        ReadBody(c);
}

void ReadBody(DeviceHttpHandle* c) {
    uint8_t* target;
    uint32_t length;
    if (c->sink == HTTP_SINK_STORE) {
        const int32_t grown = HttpReplyStore_MakeRoom(c->store, &length);
        if (grown != OS_OK) {
            Finish(c, grown, c->bodyBytes);
            return;
        }
        target = reinterpret_cast<uint8_t*>(c->store->text + c->store->length);
    } else if (c->sink == HTTP_SINK_DISCARD) {
        // The header has been evaluated: its buffer takes the pieces that nobody reads.
        target = reinterpret_cast<uint8_t*>(c->text);
        length = sizeof c->text;
    } else {
        length = c->bufferSize - 1 - c->bufferFilled;
        if (length == 0) {
            // The caller's buffer is full: the rest waits for DeviceHttp_ContinueRead, if the caller can call
            // it.
            if (c->outHandle != nullptr)
                HandOver(c, DEVICE_HTTP_MORE_DATA, c->bodyBytes);
            else
                Finish(c, DEVICE_HTTP_MORE_DATA, c->bodyBytes);
            return;
        }
        target = reinterpret_cast<uint8_t*>(c->buffer + c->bufferFilled);
    }
    if (!ArmWait(c))
        return;
    const int32_t result =
        AsyncConnection_Recv(c->connection, &c->operation, OnBodyPiece, c, length, target, 1);
    if (result != OS_OK)
        Finish(c, result, c->bodyBytes);
}

} // namespace

int32_t HttpRequest_Start(DeviceHttpHandle* c) {
    c->cache = AsyncService_GetCredentialCache(c->service);
    c->viaProxy = c->request.absolutePrefix[0] != '\0';
    c->tunnelMode = c->request.tunnelMode != 0;
    char key[DEVICE_HTTP_PREFIX_SIZE];
    snprintf(key, sizeof key, "%s:%d", c->request.connectHost, (int)c->request.connectPort);
    // Through a proxy the device is known by the proxy prefix; the proxy itself by its own host and port.
    HttpAuthSide_Begin(&c->device, c->viaProxy ? c->request.absolutePrefix : key, c->request.user,
                       c->request.password, 0);
    HttpAuthSide_Begin(&c->proxy, key, c->request.proxyUser, c->request.proxyPassword, 1);
    int32_t result = AsyncConnection_Create(c->service, c->owner, &c->connection);
    if (result != OS_OK)
        return result;
    SetState(c, HTTP_STATE_CONNECTING);
    HttpDeadline_Start(&c->deadline, c->request.receiveTimeoutMs);
    result = AsyncConnection_Open(c->connection, &c->operation, c->request.connectHost,
                                  c->request.connectPort, OnOpened, c, c->request.receiveTimeoutMs);
    if (result != OS_OK)
        AsyncConnection_Release(&c->connection);
    return result;
}

int32_t HttpRequest_ContinueBody(DeviceHttpHandle* c) {
    if (c->state != HTTP_STATE_HANDED_OVER || c->sink != HTTP_SINK_BUFFER || c->connection == nullptr)
        return OS_E_WRONG_HANDLE;
    c->bufferFilled = 0;
    c->bodyBytes = 0;
    c->buffer[0] = '\0';
    HttpDeadline_Start(&c->deadline, c->request.receiveTimeoutMs);
    SetState(c, HTTP_STATE_READING_BODY);
    ReadBody(c);
    return OS_OK;
}

void HttpRequest_Close(DeviceHttpHandle* c) {
    // A read still in flight ends inside this call with OS_E_SHUTTING_DOWN and reports to its caller.
    AsyncConnection_Release(&c->connection);
    SetState(c, HTTP_STATE_DONE);
}

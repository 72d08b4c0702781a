// The client context's life and the request loop: the settings are checked and copied, then the handler of
// the current state runs again and again from a table until the request has ended.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "base/os_result.h"
#include "devctl/porting/os_trace.h"
#include "httpclient/http_client_context.h"

namespace {

// The context after creation and after every request: all zeros, no socket.
void ClearContext(HTTPClient* c) {
    memset(c, 0, sizeof *c);
    c->socket = HTTPCLIENT_INVALID_SOCKET;
}

// Closes the socket and clears the context, keeping the received count for the caller. Allowed only
// when no step of the request is still under way.
int32_t EndRequest(HTTPClient* c) {
    if (c->state != HTTPCLIENT_STATE_IDLE && c->state != HTTPCLIENT_STATE_END)
        return HTTPCLIENT_E_STATE;
    HTTPClient_CloseSocket(c);
    HTTPClient_SetState(c, HTTPCLIENT_STATE_IDLE);
    const uint32_t received = c->received;
    ClearContext(c);
    c->received = received;
    return HTTPCLIENT_OK;
}

int32_t State_Start(HTTPClient* c) {
    c->clockRestartState = HTTPCLIENT_STATE_CONNECT;
    HTTPClient_SetState(c, HTTPCLIENT_STATE_CONNECT);
    return HTTPCLIENT_OK;
}

// The socket is opened once; a wait that ends with nothing ready runs this state again and only waits.
int32_t State_Connect(HTTPClient* c) {
    HTTPClient_RestartClockOnEntry(c, HTTPCLIENT_STATE_CONNECT);
    if (c->socket == HTTPCLIENT_INVALID_SOCKET) {
        const int32_t result = HTTPClient_OpenSocket(c);
        if (result != HTTPCLIENT_OK)
            return result;
    }
    const int32_t result = HTTPClient_Socket_Conn(c);
    if (result != HTTPCLIENT_OK)
        return result;
    HTTPClient_SetState(c, HTTPCLIENT_STATE_COMPOSE);
    return HTTPCLIENT_OK;
}

int32_t State_Compose(HTTPClient* c) {
    HTTPClient_State_Compose(c);
    memset(c->recvBuffer, 0, sizeof c->recvBuffer);
    c->recvHeld = 0;
    HTTPClient_SetState(c, HTTPCLIENT_STATE_FINISH_HEADER);
    return HTTPCLIENT_OK;
}

int32_t State_FinishHeader(HTTPClient* c) {
    const int written =
        snprintf(c->header + c->headerLength, sizeof c->header - c->headerLength, "%s", "\r\n");
    if (written > 0)
        c->headerLength += (uint32_t)written;
    c->clockRestartState = HTTPCLIENT_STATE_SEND_HEADER;
    HTTPClient_SetState(c, HTTPCLIENT_STATE_SEND_HEADER);
    return HTTPCLIENT_OK;
}

int32_t State_SendHeader(HTTPClient* c) {
    if (c->socket == HTTPCLIENT_INVALID_SOCKET)
        return HTTPCLIENT_E_NOSOCKET;
    HTTPClient_RestartClockOnEntry(c, HTTPCLIENT_STATE_SEND_HEADER);
    uint32_t length = c->headerLength - c->headerSent;
    const int32_t result = HTTPClient_Socket_Send(c, c->header + c->headerSent, &length);
    if (result != HTTPCLIENT_OK)
        return result;
    c->headerSent += length;
    if (c->headerSent < c->headerLength)
        return HTTPCLIENT_OK;
    c->headerSent = 0;
    c->parsePosition = 0;
    HTTPClient_SetState(c, HTTPCLIENT_STATE_PASS);
    return HTTPCLIENT_OK;
}

int32_t State_Pass(HTTPClient* c) {
    HTTPClient_SetState(c, HTTPCLIENT_STATE_RECV_HEADER);
    return HTTPCLIENT_OK;
}

int32_t State_RecvHeader(HTTPClient* c) {
    if (c->socket == HTTPCLIENT_INVALID_SOCKET)
        return HTTPCLIENT_E_NOSOCKET;
    uint32_t length = HTTPCLIENT_RECV_SIZE - c->recvHeld;
    int32_t result = HTTPClient_Socket_Recv(c, c->recvBuffer + c->recvHeld, &length);
    // A server that closes before its header has ended sent no answer at all: that is a failure, never
    // an empty success.
    if (result == HTTPCLIENT_STEP_PEER_CLOSED)
        return HTTPCLIENT_E_RECVERROR;
    if (result != HTTPCLIENT_OK)
        return result;
    c->recvHeld += length;
    result = HTTPClient_ParseReceivedLines(c);
    if (result != HTTPCLIENT_OK)
        return result;
    if (c->state == HTTPCLIENT_STATE_RECV_DATA && c->statusIndex != HTTPCLIENT_STATUS_INDEX_OK)
        return HTTPCLIENT_STEP_FINAL_STATUS;
    return HTTPCLIENT_OK;
}

int32_t State_RecvData(HTTPClient* c) {
    if (c->socket == HTTPCLIENT_INVALID_SOCKET)
        return HTTPCLIENT_E_NOSOCKET;
    HTTPClient_RestartClockOnEntry(c, HTTPCLIENT_STATE_RECV_DATA);
    if (c->chunked && c->chunkSizePending)
        return HTTPClient_ChunkedLen(c);
    return HTTPClient_RecvData(c);
}

int32_t State_End(HTTPClient* c) {
    c->running = 0;
    return EndRequest(c);
}

typedef int32_t (*StateHandler)(HTTPClient* c);

// Indexed by HTTPClientState.
const StateHandler kStateHandlers[HTTPCLIENT_STATE_COUNT] = {
    State_Start,      State_Connect, State_Compose,  State_FinishHeader, State_SendHeader,
    State_RecvHeader, State_Pass,    State_RecvData, State_End,
};

// Every failure of this library, status answers included, lies in its result range; step results do not.
bool IsFailure(int32_t result) {
    return OS_RESULT_RANGE(result) == HTTPCLIENT_RESULT_RANGE;
}

bool HasLineBreak(const char* text) {
    return strpbrk(text, "\r\n") != nullptr;
}

// Copies a fixed-size text field of the settings, which need not be terminated within its array.
void CopyField(char* to, size_t toSize, const char* from) {
    const size_t length = strnlen(from, toSize - 1);
    memcpy(to, from, length);
    to[length] = '\0';
}

int32_t CheckAndCopySettings(HTTPClient* c, HTTPClientInfo* settings) {
    if (c->state != HTTPCLIENT_STATE_IDLE)
        return HTTPCLIENT_E_BUSY;
    if (settings->timeout == 0)
        return HTTPCLIENT_E_TIMEOUTZERO;
    if (settings->responseBuffer == nullptr)
        return HTTPCLIENT_E_NORESPBUF;
    if (settings->responseSize == 0)
        return HTTPCLIENT_E_RESPBUFLENZERO;
    memset(settings->responseBuffer, 0, settings->responseSize);
    if (settings->serverPort == 0)
        return HTTPCLIENT_E_NOPORT;
    const uint32_t address = settings->serverAddress == 0xFFFFFFFFu ? 0 : settings->serverAddress;
    if (address == 0 && settings->serverHost[0] == '\0')
        return HTTPCLIENT_E_NOHOST;
    if (settings->uri[0] == '\0')
        return HTTPCLIENT_E_NOURI;

    ClearContext(c);
    CopyField(c->host, sizeof c->host, settings->serverHost);
    CopyField(c->uri, sizeof c->uri, settings->uri);
    CopyField(c->userAgent, sizeof c->userAgent, settings->userAgent);
    // These texts go into the request's lines: a line break in one would let it add lines of its own.
    if (HasLineBreak(c->host) || HasLineBreak(c->uri) || HasLineBreak(c->userAgent)) {
        ClearContext(c);
        return HTTPCLIENT_E_BADTEXT;
    }
    c->address = address;
    c->port = settings->serverPort;
    c->budgetMicroseconds = settings->timeout;
    c->response = settings->responseBuffer;
    c->responseSize = settings->responseSize;
    return HTTPCLIENT_OK;
}

// Runs one request to its end. The caller's response size is written only when the request ran to its
// end; a failure, or an answer that needs credentials, leaves it as it was.
int32_t HTTPClient_ClientSetting(HTTPClient* c, HTTPClientInfo* settings) {
    if (c == nullptr)
        return HTTPCLIENT_E_INVALIDHANDLE;
    if (settings == nullptr)
        return HTTPCLIENT_E_NOSETTING;
    int32_t result = CheckAndCopySettings(c, settings);
    if (result != HTTPCLIENT_OK)
        return result;

    bool finalStatusSeen = false;
    int finalStatusIndex = 0;
    c->running = 1;
    while (c->running) {
        result = kStateHandlers[c->state](c);
        if (result == HTTPCLIENT_OK)
            continue;
        if (IsFailure(result)) {
            // 401 and 407 land here too: no credentials are ever supplied, so the answer is final.
            HTTPClient_SetState(c, HTTPCLIENT_STATE_END);
            EndRequest(c);
            return result;
        }
        switch (result) {
        case HTTPCLIENT_STEP_FINAL_STATUS:
            finalStatusSeen = true;
            finalStatusIndex = c->statusIndex;
            break;
        case HTTPCLIENT_STEP_PEER_CLOSED:
        case HTTPCLIENT_STEP_LAST_CHUNK:
        case HTTPCLIENT_STEP_ALL_CONTENT:
            HTTPClient_SetState(c, HTTPCLIENT_STATE_END);
            break;
        default:
            OSTrace("HTTPClient_ClientSetting(): Warning not handle: %08x\r\n", (unsigned)result);
            break;
        }
    }
    settings->responseSize = c->received;
    return finalStatusSeen ? HTTPCLIENT_STATUS_BASE + finalStatusIndex : HTTPCLIENT_OK;
}

} // namespace

void HTTPClient_SetState(HTTPClient* c, int state) {
    OSTrace("HTTPClient_SetState(): [%d] -> [%d]\r\n", c->state, state);
    c->state = state;
}

int32_t HTTPClient_Create(HTTPClient** outHandle, uint32_t version) {
    if (outHandle == nullptr)
        return HTTPCLIENT_E_INVALIDHANDLE;
    if (version != HTTPCLIENT_INTERFACE_VERSION)
        return HTTPCLIENT_E_VERSION;
    HTTPClient* c = static_cast<HTTPClient*>(calloc(1, sizeof(HTTPClient)));
    if (c == nullptr)
        return HTTPCLIENT_E_NOMEMORY;
    ClearContext(c);
    *outHandle = c;
    return HTTPCLIENT_OK;
}

int32_t HTTPClient_Release(HTTPClient** handle) {
    if (handle == nullptr || *handle == nullptr)
        return HTTPCLIENT_E_INVALIDHANDLE;
    if ((*handle)->state != HTTPCLIENT_STATE_IDLE)
        return HTTPCLIENT_E_RELEASEBUSY;
    free(*handle);
    *handle = nullptr;
    return HTTPCLIENT_OK;
}

int32_t HTTPClient_Get(HTTPClient* handle, HTTPClientInfo* settings) {
    return HTTPClient_ClientSetting(handle, settings);
}

// The socket steps of a request and its one time budget. Every wait is a poll bounded by what is left of
// the budget, and the budget is charged before and after each wait, so connecting, sending and receiving
// together never take longer than the request's time-out.
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "devctl/porting/os_time.h"
#include "httpclient/http_client_context.h"
#include "devctl/porting/os_trace.h"

namespace {

uint32_t NowMilliseconds() {
    uint32_t now = 0;
    OSTime_GetTickCount(&now);
    return now;
}

// Which wait a socket step does and how it reports running out of time.
struct StepKind {
    const char* name;
    short events;
    int32_t timeoutResult;
    const char* timeoutBeforeLine;
    const char* timeoutAfterLine;
    const char* nothingReadyLine;
    int32_t errorResult;
};

const StepKind kConnectStep = {
    "HTTPClient_Socket_Conn",
    POLLOUT,
    HTTPCLIENT_E_CONNECTTIMEOUT,
    "HTTPClient_Socket_Conn(): before select(), return HTTPCLIENT_E_CONNECTTIMEOUT\r\n",
    "HTTPClient_Socket_Conn(): after select(), return HTTPCLIENT_E_CONNECTTIMEOUT\r\n",
    "HTTPClient_Socket_Conn(): iSelect = 0\r\n",
    0,
};
const StepKind kSendStep = {
    "HTTPClient_Socket_Send",
    POLLOUT,
    HTTPCLIENT_E_SENDTIMEOUT,
    "HTTPClient_Socket_Send(): before select(), return HTTPCLIENT_E_SENDTIMEOUT\r\n",
    "HTTPClient_Socket_Send(): after select(), return HTTPCLIENT_E_SENDTIMEOUT\r\n",
    "HTTPClient_Socket_Send(): select =0 \r\n",
    HTTPCLIENT_E_SENDERROR,
};
const StepKind kRecvStep = {
    "HTTPClient_Socket_Recv",
    POLLIN,
    HTTPCLIENT_E_RECVTIMEOUT,
    "HTTPClient_Socket_Recv(): before select(), return HTTPCLIENT_E_RECVTIMEOUT\r\n",
    "HTTPClient_Socket_Recv(): after select(), return HTTPCLIENT_E_RECVTIMEOUT\r\n",
    "HTTPClient_Socket_Recv(): iSelect = 0 \r\n",
    HTTPCLIENT_E_RECVERROR,
};

// Waits until the socket is ready for the step, within the budget. 0 when it is ready.
int32_t WaitReady(HTTPClient* c, const StepKind& kind) {
    if (!HTTPClient_ComputeTimeOut(c)) {
        OSTrace("%s", kind.timeoutBeforeLine);
        HTTPClient_CloseSocket(c);
        return kind.timeoutResult;
    }
    pollfd entry = {c->socket, kind.events, 0};
    const int ready = poll(&entry, 1, (int)(c->budgetMicroseconds / 1000));
    if (!HTTPClient_ComputeTimeOut(c)) {
        OSTrace("%s", kind.timeoutAfterLine);
        HTTPClient_CloseSocket(c);
        return kind.timeoutResult;
    }
    if (ready < 0) {
        HTTPClient_CloseSocket(c);
        return HTTPCLIENT_E_SOCKETSELECTERROR;
    }
    if (ready == 0) {
        OSTrace("%s", kind.nothingReadyLine);
        return HTTPCLIENT_STEP_NOTHING_READY;
    }
    // An error or hang-up counts as ready: the operation itself then reports what happened.
    if ((entry.revents & (kind.events | POLLERR | POLLHUP)) == 0)
        return HTTPCLIENT_STEP_NOT_IN_SET;
    return HTTPCLIENT_OK;
}

int32_t OperationFailed(HTTPClient* c, const StepKind& kind) {
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return HTTPCLIENT_STEP_WOULD_BLOCK;
    OSTrace("%s(): socket error=%d\r\n", kind.name, errno);
    HTTPClient_CloseSocket(c);
    return kind.errorResult;
}

// The address to connect to: the one given, else the host text as a dotted address, else the first IPv4
// address the system resolver finds for it.
int32_t ResolveAddress(HTTPClient* c) {
    if (c->address != 0)
        return HTTPCLIENT_OK;
    in_addr dotted;
    if (inet_pton(AF_INET, c->host, &dotted) == 1) {
        c->address = dotted.s_addr;
        return HTTPCLIENT_OK;
    }
    addrinfo hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(c->host, nullptr, &hints, &found) != 0 || found == nullptr)
        return HTTPCLIENT_E_RESOLVE;
    c->address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return c->address != 0 ? HTTPCLIENT_OK : HTTPCLIENT_E_RESOLVE;
}

} // namespace

int HTTPClient_ComputeTimeOut(HTTPClient* c) {
    const uint32_t now = NowMilliseconds();
    const uint32_t elapsed = now - c->clockMark;
    if (elapsed < c->budgetMicroseconds / 1000) {
        c->budgetMicroseconds -= elapsed * 1000;
        c->clockMark = now;
        return 1;
    }
    c->budgetMicroseconds = 0;
    OSTrace("HTTPClient_ComputeTimeOut(): The State %d Timeout \r\n", c->state);
    return 0;
}

void HTTPClient_RestartClockOnEntry(HTTPClient* c, int state) {
    if (c->clockRestartState != state)
        return;
    c->clockMark = NowMilliseconds();
    c->clockRestartState = HTTPCLIENT_STATE_IDLE;
}

// Resolving is charged to the budget too: the clock mark was set on entering the connect state, so the
// first wait counts the lookup's time.
int32_t HTTPClient_OpenSocket(HTTPClient* c) {
    int32_t result = ResolveAddress(c);
    if (result != HTTPCLIENT_OK)
        return result;
    c->socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (c->socket < 0) {
        c->socket = HTTPCLIENT_INVALID_SOCKET;
        return HTTPCLIENT_E_CREATESOCKET;
    }
    const int flags = fcntl(c->socket, F_GETFL);
    if (flags < 0 || fcntl(c->socket, F_SETFL, flags | O_NONBLOCK) != 0) {
        HTTPClient_CloseSocket(c);
        return HTTPCLIENT_E_NONBLOCKING;
    }
    const int on = 1;
    setsockopt(c->socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in peer;
    memset(&peer, 0, sizeof peer);
    peer.sin_family = AF_INET;
    peer.sin_port = htons(c->port);
    peer.sin_addr.s_addr = c->address;
    // A connect that fails at once, or is refused later, leaves the socket ready with an error pending;
    // the header's send then reports it as HTTPCLIENT_E_SENDERROR with the socket error traced.
    connect(c->socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
    return HTTPCLIENT_OK;
}

int32_t HTTPClient_Socket_Conn(HTTPClient* c) {
    if (c->socket == HTTPCLIENT_INVALID_SOCKET)
        return HTTPCLIENT_E_SOCKET;
    return WaitReady(c, kConnectStep);
}

int32_t HTTPClient_Socket_Send(HTTPClient* c, const char* buffer, uint32_t* inOutLength) {
    if (c->socket == HTTPCLIENT_INVALID_SOCKET)
        return HTTPCLIENT_E_SOCKET;
    if (buffer == nullptr || inOutLength == nullptr || *inOutLength == 0) {
        HTTPClient_CloseSocket(c);
        return HTTPCLIENT_E_SENDBUF;
    }
    const int32_t result = WaitReady(c, kSendStep);
    if (result != HTTPCLIENT_OK)
        return result;
    const ssize_t sent = send(c->socket, buffer, *inOutLength, MSG_NOSIGNAL);
    if (sent < 0)
        return OperationFailed(c, kSendStep);
    *inOutLength = (uint32_t)sent;
    return HTTPCLIENT_OK;
}

int32_t HTTPClient_Socket_Recv(HTTPClient* c, char* buffer, uint32_t* inOutLength) {
    if (c->socket == HTTPCLIENT_INVALID_SOCKET)
        return HTTPCLIENT_E_SOCKET;
    if (buffer == nullptr || inOutLength == nullptr || *inOutLength == 0) {
        HTTPClient_CloseSocket(c);
        return HTTPCLIENT_E_RECVBUF;
    }
    const int32_t result = WaitReady(c, kRecvStep);
    if (result != HTTPCLIENT_OK)
        return result;
    const ssize_t got = recv(c->socket, buffer, *inOutLength, 0);
    if (got < 0)
        return OperationFailed(c, kRecvStep);
    if (got == 0) {
        HTTPClient_CloseSocket(c);
        return HTTPCLIENT_STEP_PEER_CLOSED;
    }
    *inOutLength = (uint32_t)got;
    return HTTPCLIENT_OK;
}

void HTTPClient_CloseSocket(HTTPClient* c) {
    if (c->socket == HTTPCLIENT_INVALID_SOCKET)
        return;
    close(c->socket);
    c->socket = HTTPCLIENT_INVALID_SOCKET;
}

// Connections of the asynchronous socket service: starting operations, and the steps the reactor takes for
// them when their socket is ready or their deadline has passed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>

#include <cstring>

#include "devctl/porting/async_internal.h"
#include "devctl/porting/async_resolver.h"

namespace {

// Returns an absolute deadline in microseconds on the service clock, or 0 for none. For example,
// 1500 ms gives now + 1,500,000 µs. A 32-bit millisecond count times 1000 cannot overflow the
// 64-bit sum.
uint64_t DeadlineFor(uint32_t timeoutMs) {
    return timeoutMs != 0 ? AsyncClock_NowUs() + static_cast<uint64_t>(timeoutMs) * 1000u : 0;
}

// Makes `operation` the connection's pending one. The record is reset here so that no field of an earlier
// use leaks into this one's completion.
int32_t Begin(AsyncConnection* connection, AsyncPendingKind kind, AsyncOperation* operation,
              AsyncCallback callback, void* userData, uint32_t timeoutMs) {
    // Both refusals return before the operation record is touched, so a refused start leaves the
    // caller's record as it was.
    if (connection->released || connection->service->shutDown)
        return OS_E_SHUTTING_DOWN;
    // Only one operation may be pending per connection. A second start fails here and leaves the
    // first in place.
    if (connection->pending != ASYNC_PENDING_NONE)
        return OS_E_BAD_ARGUMENT;
    operation->connection = connection;
    operation->userData = userData;
    operation->bytes = 0;
    operation->buffer = nullptr;
    operation->result = OS_OK;
    operation->timeoutMs = timeoutMs;
    connection->pending = kind;
    connection->operation = operation;
    connection->callback = callback;
    connection->deadlineUs = DeadlineFor(timeoutMs);
    // The serial changes at every start, every finish and every connect attempt.
    ++connection->serial;
    return OS_OK;
}

// Tries IPv4 first, then IPv6. The record is zeroed first, so bytes the chosen sockaddr does not
// use stay zero. When neither parse succeeds, it returns false and leaves the record zeroed with
// length 0.
bool AddressFromText(const char* text, uint16_t port, AsyncAddress* out) {
    std::memset(out, 0, sizeof *out);
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out->address);
    if (inet_pton(AF_INET, text, &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        out->length = sizeof *v4;
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out->address);
    if (inet_pton(AF_INET6, text, &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        out->length = sizeof *v6;
        return true;
    }
    return false;
}

// Returns the socket's pending error. It returns -1 when the query itself fails, so OnConnectReady
// treats that socket as not connected.
int SocketError(OSSocketHandle socket) {
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return -1;
    return error;
}

void OnConnectReady(AsyncConnection* connection, short events) {
    if (events & POLLNVAL) {
        AsyncConnection_ConnectNext(connection, OS_E_SOCKET_INVALID);
        return;
    }
    // Writability alone does not mean success: a refused or unreachable connect is also reported writable,
    // and only SO_ERROR tells the two apart.
    if ((events & POLLOUT) && SocketError(connection->socket) == 0) {
        connection->state = ASYNC_CONNECTED;
        AsyncConnection_Finish(connection, OS_OK);
        return;
    }
    // Any other outcome moves on to the next address: an error, a hang-up, or writable with a
    // nonzero SO_ERROR. OS_E_CONNECT_LATER is the failure reported if no address remains.
    AsyncConnection_ConnectNext(connection, OS_E_CONNECT_LATER);
}

// Sends until all `length` bytes are out, the socket takes no more, or a send fails.
// operation->bytes carries the progress from one readiness call to the next, so the operation
// finishes only once every byte is sent.
void OnSendReady(AsyncConnection* connection) {
    AsyncOperation* operation = connection->operation;
    while (operation->bytes < connection->length) {
        uint32_t sent = 0;
        const int32_t result = OSSocket_Send(connection->socket, operation->buffer + operation->bytes,
                                             connection->length - operation->bytes, &sent);
        if (result != OS_OK) {
            AsyncConnection_Finish(connection, result);
            return;
        }
        if (sent == 0)
            return; // the socket's buffer is full: wait for the next writable
        operation->bytes += sent;
    }
    AsyncConnection_Finish(connection, OS_OK);
}

// Makes one receive per readiness call. Normally it finishes only when the buffer is full. In
// partial mode it finishes on the first call that holds any bytes: with length 100 and 30
// received, it finishes with bytes 30 instead of waiting for 70 more.
void OnRecvReady(AsyncConnection* connection) {
    AsyncOperation* operation = connection->operation;
    uint32_t received = 0;
    const int32_t result = OSSocket_Recv(connection->socket, operation->buffer + operation->bytes,
                                         connection->length - operation->bytes, &received);
    if (result != OS_OK) {
        AsyncConnection_Finish(connection, result); // end of data keeps the bytes received so far
        return;
    }
    operation->bytes += received;
    if (operation->bytes == connection->length || (connection->partial && operation->bytes > 0))
        AsyncConnection_Finish(connection, OS_OK);
}

} // namespace

// Does nothing when no operation is pending, so a second finish, say by Release after Close, is
// ignored. All pending state is cleared before the callback runs. This lets the callback start the
// next operation on this connection, which Begin would otherwise refuse.
void AsyncConnection_Finish(AsyncConnection* connection, int32_t result) {
    if (connection->pending == ASYNC_PENDING_NONE)
        return;
    AsyncOperation* operation = connection->operation;
    AsyncCallback callback = connection->callback;
    // A finish that was queued for later is cancelled, keeping the service's count of queued
    // finishes equal to the connections marked.
    if (connection->finishLater) {
        connection->finishLater = false;
        --connection->service->finishLaterCount;
    }
    connection->pending = ASYNC_PENDING_NONE;
    connection->operation = nullptr;
    connection->callback = nullptr;
    connection->deadlineUs = 0;
    ++connection->serial;
    operation->result = result;
    // A released connection is freed at the end of the reactor's pass, so the callback receives
    // the operation without a link to it.
    if (connection->released)
        operation->connection = nullptr;
    callback(operation);
}

// Records the result for later delivery and marks the connection. The service's count rises only
// once however often this is called; a later call just overwrites the result. Clearing the
// deadline keeps a time-out from finishing the operation meanwhile.
void AsyncConnection_FinishLater(AsyncConnection* connection, int32_t result) {
    connection->laterResult = result;
    connection->deadlineUs = 0;
    if (!connection->finishLater) {
        connection->finishLater = true;
        ++connection->service->finishLaterCount;
    }
}

// Returns the connection to idle without finishing its pending operation; callers decide how that
// ends.
void AsyncConnection_Drop(AsyncConnection* connection) {
    OSSocket_Close(&connection->socket);
    DnsLookup_Free(connection);
    connection->state = ASYNC_IDLE;
}

// Tries the remaining candidates in order. A candidate whose socket creation or connect call fails
// at once is skipped, and its result becomes the failure to report. For example, with two
// addresses where the first is silent, its deadline leads back here with OS_E_TIMEOUT and the
// second is tried.
void AsyncConnection_ConnectNext(AsyncConnection* connection, int32_t failure) {
    AsyncConnection_Drop(connection);
    while (connection->candidateNext < connection->candidateCount) {
        const AsyncAddress& target = connection->candidates[connection->candidateNext++];
        const int ipv6 = target.address.ss_family == AF_INET6;
        OSSocketHandle socket = OS_INVALID_SOCKET;
        int32_t result = OSSocket_Create(&socket, 0, 1, 0, 0, ipv6);
        if (result == OS_OK)
            result =
                OSSocket_Connect(socket, reinterpret_cast<const sockaddr*>(&target.address), target.length);
        if (result != OS_OK) {
            OSSocket_Close(&socket);
            failure = result;
            continue;
        }
        connection->socket = socket;
        connection->state = ASYNC_CONNECTING;
        // Each address gets the whole time-out, so a silent IPv4 peer still leaves time for IPv6.
        connection->deadlineUs = DeadlineFor(connection->operation->timeoutMs);
        ++connection->serial;
        return;
    }
    // No candidate is left. The completion is deferred rather than delivered, since this path is
    // also reached from inside Open.
    AsyncConnection_FinishLater(connection, failure);
}

void AsyncConnection_OnReady(AsyncConnection* connection, short events) {
    switch (connection->state) {
    case ASYNC_RESOLVING:
        DnsLookup_OnReadable(connection);
        break;
    case ASYNC_CONNECTING:
        OnConnectReady(connection, events);
        break;
    case ASYNC_CONNECTED:
        // With nothing pending, Finish ignores this, and readiness without a send or receive
        // pending is dropped below.
        if (events & POLLNVAL)
            AsyncConnection_Finish(connection, OS_E_SOCKET_INVALID);
        else if (connection->pending == ASYNC_PENDING_SEND)
            OnSendReady(connection);
        else if (connection->pending == ASYNC_PENDING_RECV)
            OnRecvReady(connection);
        break;
    case ASYNC_IDLE:
        break;
    }
}

void AsyncConnection_OnDeadline(AsyncConnection* connection) {
    switch (connection->state) {
    case ASYNC_RESOLVING:
        DnsLookup_OnDeadline(connection);
        break;
    // A time-out while connecting costs only that address; the open fails only after the last
    // candidate.
    case ASYNC_CONNECTING:
        AsyncConnection_ConnectNext(connection, OS_E_TIMEOUT);
        break;
    default:
        AsyncConnection_Finish(connection, OS_E_TIMEOUT);
        break;
    }
}

void AsyncConnection_FreeReleased(AsyncService* service) {
    // Walks a pointer to each link, so removing the head and removing a later node take the same
    // step.
    AsyncConnection** link = &service->connections;
    while (*link != nullptr) {
        AsyncConnection* connection = *link;
        if (!connection->released) {
            link = &connection->next;
            continue;
        }
        *link = connection->next;
        void* block = connection;
        AsyncService_FreeBlock(service, &block);
    }
}

// On any failure *outConnection stays NULL. A new connection goes to the head of the service's
// list.
int32_t AsyncConnection_Create(AsyncService* service, void* owner, AsyncConnection** outConnection) {
    if (service == nullptr || outConnection == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outConnection = nullptr;
    if (service->shutDown)
        return OS_E_SHUTTING_DOWN;
    void* block = nullptr;
    const int32_t result = AsyncService_AllocBlock(service, sizeof(AsyncConnection), &block);
    if (result != OS_OK)
        return result;
    // The pool hands out zero-filled blocks, which is a valid idle connection but for the socket.
    auto* connection = static_cast<AsyncConnection*>(block);
    connection->service = service;
    connection->owner = owner;
    connection->socket = OS_INVALID_SOCKET;
    connection->next = service->connections;
    service->connections = connection;
    *outConnection = connection;
    return OS_OK;
}

int32_t AsyncConnection_Release(AsyncConnection** connection) {
    if (connection == nullptr)
        return OS_E_BAD_ARGUMENT;
    // The caller's pointer is cleared at once, so releasing NULL or releasing twice returns OS_OK
    // and does nothing.
    AsyncConnection* releasing = *connection;
    *connection = nullptr;
    if (releasing == nullptr || releasing->released)
        return OS_OK;
    // The connection is marked released before Finish, so the pending operation's callback gets
    // OS_E_SHUTTING_DOWN and no connection pointer.
    releasing->released = true;
    AsyncConnection_Drop(releasing);
    AsyncConnection_Finish(releasing, OS_E_SHUTTING_DOWN);
    // Freed at the end of the reactor's pass, so a pass that still holds the pointer never reads freed
    // memory.
    return OS_OK;
}

int32_t AsyncConnection_Open(AsyncConnection* connection, AsyncOperation* operation, const char* host,
                             uint16_t port, AsyncCallback callback, void* userData, uint32_t timeoutMs) {
    if (connection == nullptr || operation == nullptr || host == nullptr || callback == nullptr)
        return OS_E_BAD_ARGUMENT;
    // Begin runs before Drop, so an Open refused for a pending operation leaves the current socket
    // untouched.
    const int32_t result = Begin(connection, ASYNC_PENDING_OPEN, operation, callback, userData, timeoutMs);
    if (result != OS_OK)
        return result;
    AsyncConnection_Drop(connection); // an Open on an open connection starts afresh
    connection->candidateCount = 0;
    connection->candidateNext = 0;
    // "localhost" in any letter case is mapped to the IPv4 loopback and is never looked up.
    const char* target = strcasecmp(host, "localhost") == 0 ? "127.0.0.1" : host;
    if (!OSSocket_IsAddressText(target)) {
        const int32_t started = DnsLookup_Start(connection, target, port);
        // Open still returns OS_OK here; a lookup that cannot start reports its failure through
        // the callback.
        if (started != OS_OK)
            AsyncConnection_FinishLater(connection, started);
        return OS_OK;
    }
    // A text that looks like an address but is none (say "1:2:3:4") cannot be connected to, nor resolved.
    if (AddressFromText(target, port, &connection->candidates[0]))
        connection->candidateCount = 1;
    // When the text did not parse, candidateCount is 0, and this defers OS_E_UNRESOLVED at once.
    AsyncConnection_ConnectNext(connection, OS_E_UNRESOLVED);
    return OS_OK;
}

int32_t AsyncConnection_Send(AsyncConnection* connection, AsyncOperation* operation, AsyncCallback callback,
                             void* userData, uint32_t length, const uint8_t* buffer) {
    if (connection == nullptr || operation == nullptr || callback == nullptr ||
        (buffer == nullptr && length != 0))
        return OS_E_BAD_ARGUMENT;
    if (connection->state != ASYNC_CONNECTED)
        return connection->released ? OS_E_SHUTTING_DOWN : OS_E_SOCKET_INVALID;
    // The time-out comes from the caller's operation record, which Begin writes back. A caller
    // sets operation->timeoutMs before the call.
    const uint32_t timeoutMs = operation->timeoutMs;
    const int32_t result = Begin(connection, ASYNC_PENDING_SEND, operation, callback, userData, timeoutMs);
    if (result != OS_OK)
        return result;
    // The reactor only ever reads from a send buffer.
    operation->buffer = const_cast<uint8_t*>(buffer);
    connection->length = length;
    // An empty send completes through the deferred path without waiting for the socket.
    if (length == 0)
        AsyncConnection_FinishLater(connection, OS_OK);
    return OS_OK;
}

int32_t AsyncConnection_Recv(AsyncConnection* connection, AsyncOperation* operation, AsyncCallback callback,
                             void* userData, uint32_t length, uint8_t* buffer, int partial) {
    if (connection == nullptr || operation == nullptr || callback == nullptr || buffer == nullptr ||
        length == 0)
        return OS_E_BAD_ARGUMENT;
    if (connection->state != ASYNC_CONNECTED)
        return connection->released ? OS_E_SHUTTING_DOWN : OS_E_SOCKET_INVALID;
    const uint32_t timeoutMs = operation->timeoutMs;
    const int32_t result = Begin(connection, ASYNC_PENDING_RECV, operation, callback, userData, timeoutMs);
    if (result != OS_OK)
        return result;
    operation->buffer = buffer;
    connection->length = length;
    // When partial is nonzero, the receive finishes on the first bytes instead of a full buffer.
    connection->partial = partial;
    return OS_OK;
}

// Reads whatever the socket holds right now, outside any operation. It is allowed beside a pending
// send, but not beside a pending receive.
int32_t AsyncConnection_TryRecv(AsyncConnection* connection, uint8_t* buffer, uint32_t length,
                                uint32_t* outGot) {
    if (connection == nullptr || buffer == nullptr || outGot == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outGot = 0;
    if (connection->state != ASYNC_CONNECTED)
        return OS_E_SOCKET_INVALID;
    // Reading beside a pending receive would take bytes that operation is waiting for.
    if (connection->pending == ASYNC_PENDING_RECV)
        return OS_E_BAD_ARGUMENT;
    return OSSocket_Recv(connection->socket, buffer, length, outGot);
}

// Unlike Release, this leaves the connection unreleased: the pending operation ends with
// OS_E_SHUTTING_DOWN, and a later Open may reuse the connection.
int32_t AsyncConnection_Close(AsyncConnection* connection) {
    if (connection == nullptr)
        return OS_E_BAD_ARGUMENT;
    AsyncConnection_Drop(connection);
    AsyncConnection_Finish(connection, OS_E_SHUTTING_DOWN);
    return OS_OK;
}

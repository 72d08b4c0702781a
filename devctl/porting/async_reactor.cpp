// The reactor: one pass of the service thread's loop.
//
// It waits with poll rather than select: poll has no limit on descriptor numbers (select cannot watch a
// descriptor at or above FD_SETSIZE, 1024, which a process with many open files reaches), and its cost
// follows the number of connections, not the highest descriptor.
#include <poll.h>

#include <cerrno>

#include "devctl/porting/async_internal.h"
#include "devctl/porting/async_resolver.h"
#include "devctl/porting/async_wakeup.h"

namespace {

constexpr uint64_t kIdleWaitMs = 5000; // with no deadline pending

// What the connection's pending step waits for, or 0 when it needs no socket event.
short EventsWanted(const AsyncConnection* connection, OSSocketHandle* outSocket) {
    if (connection->released || connection->pending == ASYNC_PENDING_NONE || connection->finishLater)
        return 0;
    switch (connection->state) {
    case ASYNC_RESOLVING:
        *outSocket = DnsLookup_Socket(connection);
        return POLLIN;
    case ASYNC_CONNECTING:
        *outSocket = connection->socket;
        return POLLOUT;
    case ASYNC_CONNECTED:
        *outSocket = connection->socket;
        return connection->pending == ASYNC_PENDING_SEND   ? POLLOUT
               : connection->pending == ASYNC_PENDING_RECV ? POLLIN
                                                           : 0;
    case ASYNC_IDLE:
        break;
    }
    return 0;
}

void BuildPollSet(AsyncService* service) {
    service->pollSet.clear();
    service->pollTargets.clear();
    service->pollSet.push_back({service->wakeUp, POLLIN, 0});
    for (AsyncConnection* connection = service->connections; connection != nullptr;
         connection = connection->next) {
        OSSocketHandle socket = OS_INVALID_SOCKET;
        const short events = EventsWanted(connection, &socket);
        if (events == 0)
            continue;
        service->pollSet.push_back({socket, events, 0});
        service->pollTargets.push_back({connection, connection->serial});
    }
}

// Milliseconds until the earliest deadline (rounded up, so the wait never ends just before it), at most
// kIdleWaitMs; 0 when an operation is waiting to be ended.
int WaitMilliseconds(const AsyncService* service) {
    if (service->finishLaterCount > 0)
        return 0;
    uint64_t earliest = 0;
    for (const AsyncConnection* connection = service->connections; connection != nullptr;
         connection = connection->next) {
        if (connection->pending != ASYNC_PENDING_NONE && connection->deadlineUs != 0 &&
            (earliest == 0 || connection->deadlineUs < earliest))
            earliest = connection->deadlineUs;
    }
    if (earliest == 0)
        return static_cast<int>(kIdleWaitMs);
    const uint64_t now = AsyncClock_NowUs();
    if (earliest <= now)
        return 0;
    const uint64_t waitMs = (earliest - now + 999) / 1000;
    return static_cast<int>(waitMs < kIdleWaitMs ? waitMs : kIdleWaitMs);
}

void ServeReadySockets(AsyncService* service) {
    for (size_t i = 1; i < service->pollSet.size(); ++i) {
        const short events = service->pollSet[i].revents;
        const auto& target = service->pollTargets[i - 1];
        // A callback earlier in this pass may have ended, restarted or released the connection; its poll
        // result then belongs to a step that no longer exists.
        if (events == 0 || target.connection->released || target.connection->serial != target.serial)
            continue;
        AsyncConnection_OnReady(target.connection, events);
    }
}

void EndLateOperations(AsyncService* service) {
    for (AsyncConnection* connection = service->connections; connection != nullptr;
         connection = connection->next) {
        if (connection->finishLater && !connection->released)
            AsyncConnection_Finish(connection, connection->laterResult);
    }
    const uint64_t now = AsyncClock_NowUs();
    for (AsyncConnection* connection = service->connections; connection != nullptr;
         connection = connection->next) {
        if (!connection->released && connection->pending != ASYNC_PENDING_NONE &&
            connection->deadlineUs != 0 && connection->deadlineUs <= now)
            AsyncConnection_OnDeadline(connection);
    }
}

} // namespace

void AsyncReactor_RunPass(AsyncService* service) {
    BuildPollSet(service);
    const int waitMs = WaitMilliseconds(service);
    const int ready = poll(service->pollSet.data(), service->pollSet.size(), waitMs);
    if (ready < 0 && errno != EINTR)
        return; // poll itself failed (out of memory); the next pass tries again
    if (ready > 0 && (service->pollSet[0].revents & POLLIN)) {
        AsyncWakeUp_Drain(service->wakeUp);
        AsyncService_RunQueuedCalls(service);
    }
    if (ready > 0)
        ServeReadySockets(service);
    EndLateOperations(service);
    AsyncConnection_FreeReleased(service);
}

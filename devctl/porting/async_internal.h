// The inside of the asynchronous socket service, shared by its source files (service, reactor, connections,
// resolver). Everything here is touched only on the service thread, except the call queue and the pool,
// which carry their own locks.
#ifndef SETROVA_ASYNC_INTERNAL_H
#define SETROVA_ASYNC_INTERNAL_H

#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "devctl/porting/async_service.h"
#include "devctl/porting/block_pool.h"
#include "devctl/porting/os_socket.h"
#include "devctl/porting/os_sync.h"
#include "devctl/porting/os_thread.h"
#include "devctl/porting/tls_loader.h"

#define ASYNC_MAX_DNS_SERVERS 4

struct DnsLookup; // devctl/porting/async_resolver.h

// Where a connection stands; the pending operation says what it waits for.
enum AsyncConnectionState {
    ASYNC_IDLE,       // no socket
    ASYNC_RESOLVING,  // an Open waits for the DNS answers
    ASYNC_CONNECTING, // an Open waits for the socket to become writable
    ASYNC_CONNECTED,  // ready for Send and Recv
};

enum AsyncPendingKind { ASYNC_PENDING_NONE, ASYNC_PENDING_OPEN, ASYNC_PENDING_SEND, ASYNC_PENDING_RECV };

// One address an Open may try.
struct AsyncAddress {
    sockaddr_storage address;
    socklen_t length;
};

struct AsyncConnection {
    AsyncService* service;
    void* owner;
    AsyncConnection* next; // the service's list
    OSSocketHandle socket;
    AsyncConnectionState state;

    // The one pending operation.
    AsyncPendingKind pending;
    AsyncOperation* operation;
    AsyncCallback callback;
    uint64_t deadlineUs; // monotonic microseconds; 0: none
    uint32_t serial;     // changes with every new operation step, so a stale poll result is recognised
    uint32_t length;     // what Send or Recv moves
    int partial;
    int32_t laterResult; // set with finishLater: the reactor ends the operation with it on its next pass
    bool finishLater;

    // An Open's addresses in the order they are tried (IPv4 before IPv6).
    AsyncAddress candidates[2];
    uint32_t candidateCount;
    uint32_t candidateNext;
    DnsLookup* lookup;

    bool released; // freed at the end of the reactor pass, so pass-local pointers to it stay valid
};

// A function waiting in the queue for the service thread; it lives on the caller's stack.
struct AsyncCallRecord {
    AsyncCallFunction function;
    void* data;
    uint32_t value;
    int32_t result;
    OSEvent* done;
    AsyncCallRecord* next;
};

struct AsyncService {
    OSThread* thread;
    pthread_t serviceThread;
    int wakeUp;

    OSCriticalSection* queueLock; // guards the call queue and `stopping`
    AsyncCallRecord* queueHead;
    AsyncCallRecord* queueTail;
    bool stopping;

    OSCriticalSection* poolLock;
    BlockPool* pool;

    AsyncConnection* connections;
    uint32_t finishLaterCount;
    bool shutDown; // set on the service thread once pending operations have ended for the release

    uint32_t dnsServers[ASYNC_MAX_DNS_SERVERS]; // network byte order
    uint32_t dnsServerCount;
    uint16_t nextQueryId;

    CredentialCache* credentials;
    TlsLibrary tls;

    // The reactor's poll set, kept between passes so a pass allocates nothing; pollTargets[i] is the
    // connection behind pollSet[i + 1] and the operation step it was polled for.
    std::vector<pollfd> pollSet;
    struct PollTarget {
        AsyncConnection* connection;
        uint32_t serial;
    };
    std::vector<PollTarget> pollTargets;

    std::atomic<AsyncWaitPump> waitPump;
    std::atomic<void*> waitPumpContext;
};

// Monotonic microseconds.
uint64_t AsyncClock_NowUs();

// Pool blocks for the service's small objects (the pool lock is taken inside).
int32_t AsyncService_AllocBlock(AsyncService* service, size_t size, void** outBlock);
void AsyncService_FreeBlock(AsyncService* service, void** block);

// Ends the connection's pending operation now: detaches it, then runs its callback with `result`.
void AsyncConnection_Finish(AsyncConnection* connection, int32_t result);
// Ends it on the reactor's next pass, for failures found inside the call that started the operation.
void AsyncConnection_FinishLater(AsyncConnection* connection, int32_t result);
// Closes the socket and the lookup, leaving the connection idle (the pending operation is not touched).
void AsyncConnection_Drop(AsyncConnection* connection);
// The next address of an Open: a new socket and a non-blocking connect; the operation ends when none is left.
void AsyncConnection_ConnectNext(AsyncConnection* connection, int32_t failure);
// The reactor's steps for a ready socket and for a deadline that passed.
void AsyncConnection_OnReady(AsyncConnection* connection, short events);
void AsyncConnection_OnDeadline(AsyncConnection* connection);
// Frees connections released during the pass.
void AsyncConnection_FreeReleased(AsyncService* service);

// One reactor pass: wait up to the next deadline, run queued calls, serve ready sockets, end late operations.
void AsyncReactor_RunPass(AsyncService* service);
// Runs every queued call (service thread).
void AsyncService_RunQueuedCalls(AsyncService* service);

#endif

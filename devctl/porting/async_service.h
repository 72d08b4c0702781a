/* The asynchronous socket service: one worker thread running a reactor that carries every TCP connection of
 * the device HTTP client and the FTP client, with asynchronous connect, send and receive, operation
 * deadlines, a DNS resolver for host names, the HTTP credential cache and an optional TLS library.
 *
 * The service is created by AsyncService_Initial and freed by AsyncService_Release, which ends every pending
 * operation with OS_E_SHUTTING_DOWN and clears the caller's handle. A connection is created by
 * AsyncConnection_Create for an owner and freed by AsyncConnection_Release.
 *
 * Threads: the AsyncConnection_ functions run only on the service thread (inside a completion callback or a
 * function passed to AsyncService_Call). Other threads reach the service through AsyncService_Call, which
 * runs a function there and waits for its result. Every started operation completes exactly once: its
 * callback runs on the service thread with the operation's result (0, a failure code, or
 * OS_E_SHUTTING_DOWN when the service is released or the owner cancelled). */
#ifndef SETROVA_ASYNC_SERVICE_H
#define SETROVA_ASYNC_SERVICE_H

#include <stdint.h>

#include "base/os_result.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AsyncService AsyncService;
typedef struct AsyncConnection AsyncConnection;
typedef struct CredentialCache CredentialCache; /* devctl/porting/credential_cache.h */
typedef struct OSEvent OSEvent;                 /* devctl/porting/os_sync.h */

/* The record of one operation, owned by the caller and passed to its completion callback. Set timeoutMs
 * before starting the operation (0: no deadline). It must stay valid until the callback has run. */
typedef struct AsyncOperation {
    AsyncConnection* connection;
    void* userData;
    uint32_t bytes; /* bytes moved */
    uint8_t* buffer;
    int32_t result;
    uint32_t timeoutMs;
} AsyncOperation;

typedef void (*AsyncCallback)(AsyncOperation* operation);
/* A function run on the service thread by AsyncService_Call. */
typedef int32_t (*AsyncCallFunction)(AsyncService* service, void* data, uint32_t value);

/* threadFlag 1: start the service thread (the only mode the program uses). Reads the PC's DNS servers,
 * creates the credential cache and tries to load the optional TLS library (its absence is no error). */
int32_t AsyncService_Initial(AsyncService** outService, int threadFlag);
int32_t AsyncService_Release(AsyncService** service);

/* Runs fn(service, data, value) on the service thread and returns its result. Called on the service thread
 * it runs at once; from another thread it is queued, the reactor is woken, and the caller waits. */
int32_t AsyncService_Call(AsyncService* service, AsyncCallFunction fn, void* data, uint32_t value,
                          uint32_t flags);
/* Called every few tens of milliseconds on a thread other than the service thread while it waits in
 * AsyncService_Call, so that a user-interface thread can keep its windows alive. None by default. */
typedef void (*AsyncWaitPump)(void* context);
void AsyncService_SetWaitPump(AsyncService* service, AsyncWaitPump pump, void* context);
/* Waits until `done` is set, calling the wait pump (when one is set) every few tens of milliseconds: the
 * wait of every blocking request of the device-control library, so a window waiting on one stays alive. */
void AsyncService_WaitPumping(AsyncService* service, OSEvent* done);
/* Ends every pending operation and deadline of the owner's connections with `reason` (through
 * AsyncService_Call, so callable from any thread). */
int32_t AsyncService_CancelOwner(AsyncService* service, int32_t reason, void* owner);
/* The service's HTTP credential cache; used only on the service thread. */
CredentialCache* AsyncService_GetCredentialCache(AsyncService* service);

/* A connection object belonging to `owner` (any pointer used for AsyncService_CancelOwner). */
int32_t AsyncConnection_Create(AsyncService* service, void* owner, AsyncConnection** outConnection);
/* Closes the socket (ending its pending operation with OS_E_SHUTTING_DOWN) and frees the connection. That
 * callback runs inside this call, with its operation's connection field cleared because the connection is
 * gone. */
int32_t AsyncConnection_Release(AsyncConnection** connection);

/* Open, Send and Recv return 0 when the operation has started: its callback then runs exactly once, never
 * inside the starting call. Any other return means it did not start and no callback follows: a bad argument
 * or an operation already pending on the connection (0x80000003), a connection with no connected socket for
 * Send and Recv (OS_E_SOCKET_INVALID), or a service being released (OS_E_SHUTTING_DOWN). */

/* Connects to host:port. "localhost" means 127.0.0.1; an address text connects at once; a host name is
 * resolved through the PC's DNS servers (IPv4 first, then IPv6). The callback gets the operation record
 * `operation` (its timeoutMs is set from timeoutMs). */
int32_t AsyncConnection_Open(AsyncConnection* connection, AsyncOperation* operation, const char* host,
                             uint16_t port, AsyncCallback callback, void* userData, uint32_t timeoutMs);
/* Sends the whole buffer, in as many pieces as the socket takes, then calls back once. */
int32_t AsyncConnection_Send(AsyncConnection* connection, AsyncOperation* operation, AsyncCallback callback,
                             void* userData, uint32_t length, const uint8_t* buffer);
/* partial 1: completes as soon as at least one byte has arrived (at most length bytes); partial 0: only when
 * exactly length bytes have arrived. End of data gives OS_E_PEER_CLOSED with the bytes received so far. */
int32_t AsyncConnection_Recv(AsyncConnection* connection, AsyncOperation* operation, AsyncCallback callback,
                             void* userData, uint32_t length, uint8_t* buffer, int partial);
/* Reads what is there now without waiting: *outGot bytes (0 when nothing is waiting). OS_E_PEER_CLOSED at
 * end of data. */
int32_t AsyncConnection_TryRecv(AsyncConnection* connection, uint8_t* buffer, uint32_t length,
                                uint32_t* outGot);
/* Closes the socket and ends its pending operation with OS_E_SHUTTING_DOWN; the connection can be opened
 * again. */
int32_t AsyncConnection_Close(AsyncConnection* connection);

#ifdef __cplusplus
}
#endif

#endif

// The asynchronous socket service: creation and release, the service thread, and the call queue through
// which other threads reach it.
#include <time.h>

#include <cstring>
#include <new>
#include <vector>

#include "base/resolver_config.h"
#include "devctl/porting/async_internal.h"
#include "devctl/porting/async_wakeup.h"
#include "devctl/porting/credential_cache.h"
#include "devctl/porting/os_memory.h"

namespace {

constexpr uint32_t kServiceStackSize = 0x10000;
constexpr uint32_t kServicePriority = 120;
constexpr uint32_t kWaitPumpIntervalMs = 30;

bool OnServiceThread(const AsyncService* service) {
    return pthread_equal(pthread_self(), service->serviceThread) != 0;
}

// Ends every pending operation with OS_E_SHUTTING_DOWN. Start calls made by these callbacks are refused
// because `shutDown` is already set, so the loop sees each connection at most once more.
void EndEverything(AsyncService* service) {
    service->shutDown = true;
    for (AsyncConnection* connection = service->connections; connection != nullptr;
         connection = connection->next) {
        AsyncConnection_Drop(connection);
        if (connection->pending != ASYNC_PENDING_NONE)
            AsyncConnection_Finish(connection, OS_E_SHUTTING_DOWN);
    }
}

bool StopRequested(AsyncService* service) {
    OSCriticalSection_Enter(service->queueLock);
    const bool stopping = service->stopping;
    OSCriticalSection_Leave(service->queueLock);
    return stopping;
}

struct ServiceStart {
    AsyncService* service;
    OSEvent* recorded; // set once the thread has stored its identity
};

uint32_t RunService(void* argument) {
    auto* start = static_cast<ServiceStart*>(argument);
    AsyncService* service = start->service;
    // The thread records who it is before AsyncService_Initial returns, so that AsyncService_Call can tell
    // at once whether it runs on the service thread.
    service->serviceThread = pthread_self();
    OSEvent_Set(start->recorded);
    while (!StopRequested(service))
        AsyncReactor_RunPass(service);
    // Calls queued before the stop request still run; later ones were refused at the door.
    AsyncService_RunQueuedCalls(service);
    EndEverything(service);
    AsyncConnection_FreeReleased(service);
    return 0;
}

int32_t StartThread(AsyncService* service) {
    ServiceStart start{service, nullptr};
    if (OSEvent_Initial(&start.recorded, 0) != OS_OK)
        return OS_E_SERVICE_CREATE;
    OSThreadSettings settings{kServiceStackSize, &start, kServicePriority, RunService};
    int32_t result = OSThread_Initial(&service->thread, &settings);
    if (result == OS_OK && OSThread_Start(service->thread) != OS_OK) {
        OSThread_Release(&service->thread);
        result = OS_E_SERVICE_CREATE;
    }
    if (result == OS_OK)
        OSEvent_Wait(start.recorded, OS_INFINITE);
    OSEvent_Release(&start.recorded);
    return result;
}

void ReadDnsServers(AsyncService* service) {
    uint32_t count = 0;
    if (Platform_GetDnsServers(nullptr, service->dnsServers, ASYNC_MAX_DNS_SERVERS, &count) == 0)
        service->dnsServerCount = count;
}

void FreeConnections(AsyncService* service) {
    while (service->connections != nullptr) {
        AsyncConnection* connection = service->connections;
        service->connections = connection->next;
        void* block = connection;
        AsyncService_FreeBlock(service, &block);
    }
}

// The one cleanup path for a service built up to any point.
void DestroyService(AsyncService* service) {
    FreeConnections(service);
    TlsLibrary_Unload(&service->tls);
    CredentialCache_Release(&service->credentials);
    BlockPool_Release(&service->pool);
    AsyncWakeUp_Close(&service->wakeUp);
    OSCriticalSection_Release(&service->poolLock);
    OSCriticalSection_Release(&service->queueLock);
    delete service;
}

} // namespace

uint64_t AsyncClock_NowUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

int32_t AsyncService_AllocBlock(AsyncService* service, size_t size, void** outBlock) {
    OSCriticalSection_Enter(service->poolLock);
    const int32_t result = BlockPool_Alloc(service->pool, size, outBlock);
    OSCriticalSection_Leave(service->poolLock);
    return result;
}

void AsyncService_FreeBlock(AsyncService* service, void** block) {
    OSCriticalSection_Enter(service->poolLock);
    BlockPool_Free(service->pool, block);
    OSCriticalSection_Leave(service->poolLock);
}

int32_t AsyncService_Initial(AsyncService** outService, int threadFlag) {
    if (outService == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outService = nullptr;
    // Without its thread nothing would ever run the reactor; the program always asks for it.
    if (threadFlag == 0)
        return OS_E_BAD_ARGUMENT;
    auto* service = new (std::nothrow) AsyncService();
    if (service == nullptr)
        return OS_E_OUT_OF_MEMORY;
    service->wakeUp = -1;
    ReadDnsServers(service);

    int32_t result = OS_E_SERVICE_CREATE;
    if (OSCriticalSection_Initial(&service->queueLock) != OS_OK ||
        OSCriticalSection_Initial(&service->poolLock) != OS_OK || BlockPool_Create(&service->pool) != OS_OK)
        goto failed;
    result = AsyncWakeUp_Open(&service->wakeUp);
    if (result != OS_OK)
        goto failed;
    result = CredentialCache_Create(&service->credentials);
    if (result != OS_OK)
        goto failed;
    // The TLS library is optional: with none configured, or one refused or missing, the service runs without.
    if (const char* tlsPath = TlsLibrary_ConfiguredName())
        TlsLibrary_Load(&service->tls, tlsPath);
    result = StartThread(service);
    if (result != OS_OK)
        goto failed;
    *outService = service;
    return OS_OK;

failed:
    DestroyService(service);
    return result;
}

int32_t AsyncService_Release(AsyncService** service) {
    if (service == nullptr)
        return OS_E_BAD_ARGUMENT;
    AsyncService* releasing = *service;
    if (releasing == nullptr)
        return OS_OK;
    // The service thread cannot wait for its own end.
    if (OnServiceThread(releasing))
        return OS_E_BAD_ARGUMENT;
    OSCriticalSection_Enter(releasing->queueLock);
    releasing->stopping = true;
    OSCriticalSection_Leave(releasing->queueLock);
    AsyncWakeUp_Post(releasing->wakeUp);
    // The thread ends every pending operation with OS_E_SHUTTING_DOWN before it returns; the wait has no
    // limit because freeing the service under a running thread would be worse than waiting.
    OSThread_Wait(releasing->thread, OS_INFINITE, nullptr);
    OSThread_Release(&releasing->thread);
    DestroyService(releasing);
    *service = nullptr;
    return OS_OK;
}

void AsyncService_SetWaitPump(AsyncService* service, AsyncWaitPump pump, void* context) {
    if (service == nullptr)
        return;
    service->waitPumpContext = context;
    service->waitPump = pump;
}

void AsyncService_RunQueuedCalls(AsyncService* service) {
    OSCriticalSection_Enter(service->queueLock);
    AsyncCallRecord* record = service->queueHead;
    service->queueHead = service->queueTail = nullptr;
    OSCriticalSection_Leave(service->queueLock);
    while (record != nullptr) {
        AsyncCallRecord* next = record->next; // the record lives on its caller's stack until done is set
        record->result = record->function(service, record->data, record->value);
        OSEvent_Set(record->done);
        record = next;
    }
}

void AsyncService_WaitPumping(AsyncService* service, OSEvent* done) {
    for (;;) {
        if (OSEvent_Wait(done, kWaitPumpIntervalMs) == OS_OK)
            return;
        AsyncWaitPump pump = service->waitPump;
        if (pump != nullptr)
            pump(service->waitPumpContext);
    }
}

int32_t AsyncService_Call(AsyncService* service, AsyncCallFunction fn, void* data, uint32_t value,
                          uint32_t flags) {
    if (service == nullptr || fn == nullptr)
        return OS_E_BAD_ARGUMENT;
    if (OnServiceThread(service))
        return fn(service, data, value);
    AsyncCallRecord record{fn, data, value, OS_OK, nullptr, nullptr};
    if (OSEvent_Initial(&record.done, 0) != OS_OK)
        return OS_E_OUT_OF_MEMORY;
    OSCriticalSection_Enter(service->queueLock);
    const bool refused = service->stopping;
    if (!refused) {
        if (service->queueTail != nullptr)
            service->queueTail->next = &record;
        else
            service->queueHead = &record;
        service->queueTail = &record;
    }
    OSCriticalSection_Leave(service->queueLock);
    if (!refused) {
        AsyncWakeUp_Post(service->wakeUp);
        AsyncService_WaitPumping(service, record.done);
    }
    OSEvent_Release(&record.done);
    return refused ? OS_E_SHUTTING_DOWN : record.result;
}

namespace {

struct CancelTarget {
    AsyncConnection* connection;
    uint32_t serial;
};

// Collects first and ends afterwards: a callback may release connections or start new operations, and an
// operation started by a callback during the cancel is new work, not one of those being cancelled.
int32_t CancelOwnerOnServiceThread(AsyncService* service, void* owner, uint32_t reason) {
    std::vector<CancelTarget> targets;
    for (AsyncConnection* connection = service->connections; connection != nullptr;
         connection = connection->next) {
        if (connection->owner == owner && !connection->released && connection->pending != ASYNC_PENDING_NONE)
            targets.push_back({connection, connection->serial});
    }
    for (const CancelTarget& target : targets) {
        AsyncConnection* connection = target.connection;
        if (connection->serial != target.serial || connection->pending == ASYNC_PENDING_NONE)
            continue;
        // An unfinished connect is abandoned; a connected socket stays for its owner to close.
        if (connection->state != ASYNC_CONNECTED)
            AsyncConnection_Drop(connection);
        AsyncConnection_Finish(connection, static_cast<int32_t>(reason));
    }
    return OS_OK;
}

} // namespace

int32_t AsyncService_CancelOwner(AsyncService* service, int32_t reason, void* owner) {
    if (service == nullptr)
        return OS_E_BAD_ARGUMENT;
    return AsyncService_Call(service, CancelOwnerOnServiceThread, owner, static_cast<uint32_t>(reason), 0);
}

CredentialCache* AsyncService_GetCredentialCache(AsyncService* service) {
    return service != nullptr ? service->credentials : nullptr;
}

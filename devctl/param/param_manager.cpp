// Inner managers: their slots in the inner controller, connection records, and the value operations, which
// touch only the store and the pending query and never the network.
#include <cstring>

#include "base/os_result.h"
#include "devctl/param/param_internal.h"
#include "devctl/param/param_request.h"
#include "devctl/param/param_result.h"
#include "devctl/param/param_set.h"
#include "devctl/param/param_store.h"
#include "devctl/porting/os_memory.h"
#include "devctl/porting/os_time.h"

namespace {

// Holds the controller lock for one scope.
class LockScope {
  public:
    // Takes the manager's controller lock for the scope. Copying is deleted so that each lock
    // taken is left exactly once.
    explicit LockScope(const ParamManager* manager) : lock_(manager->controller->lock) {
        OSCriticalSection_Enter(lock_);
    }
    ~LockScope() { OSCriticalSection_Leave(lock_); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

  private:
    OSCriticalSection* lock_;
};

// Releases what Open set up and frees the record, without touching the slot table. Close empties
// the slot first, and Open calls this only before or instead of taking one.
void FreeManager(ParamManager* manager) {
    ParamStore_Release(&manager->store);
    OSEvent_Release(&manager->idle);
    manager->tag = 0;
    void* block = manager;
    OSMemory_Free(&block);
}

// Waits until no request of the manager is in flight, for at most the connection time-out.
void WaitUntilIdle(ParamManager* manager) {
    uint32_t start = 0;
    OSTime_GetTickCount(&start);
    for (;;) {
        {
            LockScope hold(manager);
            if (manager->requestsInFlight == 0)
                return;
        }
        uint32_t now = 0;
        OSTime_GetTickCount(&now);
        // The difference is unsigned, so it stays right across a wrap of the tick count: start
        // 4294967040 and now 256 give 512 ms waited.
        const uint32_t waited = now - start;
        // Once the connection time-out has passed, the wait ends even with requests still in
        // flight; with timeoutMs 0 it ends at the first check.
        if (waited >= manager->info.timeoutMs)
            return;
        // The idle event may still hold a signal from an earlier idle moment, so the count is checked again.
        OSEvent_Wait(manager->idle, manager->info.timeoutMs - waited);
    }
}

// The full name of a parameter from the manager's group prefix; the lock must be held.
int32_t FullName(const ParamManager* manager, const char* name, char* fullName) {
    // Before a probe or load has succeeded, loaded is 0, so every value operation reports that the
    // store is not loaded.
    if (!manager->loaded)
        return PARAM_E_NOT_LOADED;
    return ParamName_Compose(manager->groupPrefix, name, fullName, PARAM_NAME_SIZE);
}

} // namespace

bool ParamManager_IsValid(const ParamManager* manager) {
    return manager != nullptr && manager->tag == PARAM_MANAGER_TAG;
}

int32_t ParamManager_Open(ParamController* controller, void* owner, ParamManager** outManager) {
    if (outManager == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outManager = nullptr;
    if (!ParamController_IsValid(controller))
        return OS_E_WRONG_HANDLE;
    void* block = nullptr;
    int32_t result = OSMemory_Alloc(sizeof(ParamManager), &block);
    if (result != OS_OK)
        return result;
    ParamManager* manager = static_cast<ParamManager*>(block);
    manager->tag = PARAM_MANAGER_TAG;
    manager->controller = controller;
    manager->owner = owner;
    // The pending query starts empty; the store and the idle event are created next.
    ParamPending_Clear(&manager->pending);
    result = ParamStore_Initial(&manager->store);
    if (result == OS_OK)
        result = OSEvent_Initial(&manager->idle, 0);
    // A failed store or event setup frees the partly built manager before it is placed in any
    // slot.
    if (result != OS_OK) {
        FreeManager(manager);
        return result;
    }
    {
        LockScope hold(manager);
        result = PARAM_E_NO_MANAGER_SLOT;
        // Takes the first free slot. The count test also ends the scan at once when all
        // maxManagers slots are taken.
        for (uint32_t i = 0;
             i < controller->maxManagers && controller->managerCount < controller->maxManagers; ++i) {
            if (controller->slots[i] == nullptr) {
                controller->slots[i] = manager;
                manager->slot = i;
                ++controller->managerCount;
                result = PARAM_OK;
                break;
            }
        }
    }
    if (result != PARAM_OK) {
        FreeManager(manager);
        return result;
    }
    *outManager = manager;
    return PARAM_OK;
}

int32_t ParamManager_Close(ParamManager** manager) {
    if (manager == nullptr || !ParamManager_IsValid(*manager))
        return OS_E_WRONG_HANDLE;
    ParamManager* m = *manager;
    // Waits at most the connection time-out for the manager's requests before releasing the
    // continuation and the slot.
    WaitUntilIdle(m);
    if (m->continuation != nullptr)
        DeviceHttp_Release(&m->continuation);
    {
        LockScope hold(m);
        // The slot becomes free for the next Open.
        m->controller->slots[m->slot] = nullptr;
        --m->controller->managerCount;
    }
    FreeManager(m);
    *manager = nullptr;
    return PARAM_OK;
}

int32_t ParamManager_SetServerInfo(ParamManager* manager, const ServerInfo* info, const char* probeQuery) {
    if (!ParamManager_IsValid(manager))
        return OS_E_WRONG_HANDLE;
    if (info == nullptr)
        return OS_E_BAD_ARGUMENT;
    // A null probe query counts as empty. strnlen stops at PARAM_QUERY_MAX + 1 characters, so a
    // longer query is refused before anything changes.
    const char* query = probeQuery != nullptr ? probeQuery : "";
    const size_t queryLength = strnlen(query, PARAM_QUERY_MAX + 1);
    if (queryLength > PARAM_QUERY_MAX)
        return OS_E_BAD_ARGUMENT;
    // The record and the query are replaced under the lock that request building holds while it
    // reads them.
    LockScope hold(manager);
    manager->info = *info;
    std::memcpy(manager->probeQuery, query, queryLength);
    manager->probeQuery[queryLength] = '\0';
    return PARAM_OK;
}

int32_t ParamManager_ApplyProxy(ParamManager* manager, const ServerProxyRecord* proxy) {
    if (!ParamManager_IsValid(manager))
        return OS_E_WRONG_HANDLE;
    if (proxy == nullptr)
        return OS_E_BAD_ARGUMENT;
    LockScope hold(manager);
    manager->proxy = *proxy;
    return PARAM_OK;
}

int32_t ParamManager_SetGroupPrefix(ParamManager* manager, const char* prefix) {
    if (!ParamManager_IsValid(manager))
        return OS_E_WRONG_HANDLE;
    // A null prefix means no prefix. A prefix over 128 characters is refused, and any prefix
    // accepted applies to the names of later value operations.
    const char* text = prefix != nullptr ? prefix : "";
    const size_t length = strnlen(text, PARAM_NAME_MAX + 1);
    if (length > PARAM_NAME_MAX)
        return PARAM_E_NAME_TOO_LONG;
    LockScope hold(manager);
    std::memcpy(manager->groupPrefix, text, length);
    manager->groupPrefix[length] = '\0';
    return PARAM_OK;
}

int32_t ParamManager_GetValue(ParamManager* manager, const char* name, char* value, uint32_t* inOutSize) {
    if (!ParamManager_IsValid(manager))
        return OS_E_WRONG_HANDLE;
    if (name == nullptr || value == nullptr || inOutSize == nullptr || *inOutSize == 0)
        return OS_E_BAD_ARGUMENT;
    LockScope hold(manager);
    char fullName[PARAM_NAME_SIZE];
    const int32_t result = FullName(manager, name, fullName);
    if (result != PARAM_OK)
        return result;
    // The full name is looked up in the store text. How much of the value fits is decided by
    // ParamStore_GetValue through *inOutSize.
    return ParamStore_GetValue(manager->store.text, manager->store.length, fullName, value, inOutSize);
}

int32_t ParamManager_SetValue(ParamManager* manager, const char* name, const char* value, int mustExist) {
    if (!ParamManager_IsValid(manager))
        return OS_E_WRONG_HANDLE;
    if (name == nullptr || value == nullptr)
        return OS_E_BAD_ARGUMENT;
    LockScope hold(manager);
    char fullName[PARAM_NAME_SIZE];
    const int32_t result = FullName(manager, name, fullName);
    if (result != PARAM_OK)
        return result;
    // Changes only the store and the pending query, through ParamSet_Value, with mustExist passed
    // through; nothing reaches the device until an update sends the pending query.
    return ParamSet_Value(&manager->store, &manager->pending, fullName, value, mustExist);
}

#include "discovery/drm_control.h"

#include <cstring>
#include <new>

#include "devctl/porting/os_time.h"
#include "discovery/drm_module.h"
#include "discovery/drm_result.h"
#include "discovery/drm_wire.h"

namespace {

constexpr uint32_t kWorkerStackBytes = 0x100000;
constexpr uint32_t kWorkerPriority = 124; // above normal: replies are taken promptly
constexpr uint32_t kReleaseWaitMs = 5000;

int32_t PushCommand(DRMControl* handle, uint32_t code, const char* argument) {
    DRMCommand command{};
    command.code = code;
    if (argument)
        std::memcpy(command.argument, argument, DRM_COMMAND_ARGUMENT_SIZE);
    return DRMCommandQueue_Push(handle->queue, &command);
}

// Ends the worker's loop and waits for it as OSThread_Stop does; a worker still running after that wait
// keeps the module in use (workerLetGo).
void StopWorker(DRMControl* module) {
    module->running.store(false);
    if (OSThread_Stop(module->worker) != 0)
        module->workerLetGo = true;
}

// The worker that was let go may still be inside a callback and will touch the module when it returns:
// unless it has ended meanwhile, it takes the module over and frees it itself. True when handed over.
bool HandOverToRunningWorker(DRMControl* module) {
    std::lock_guard<std::mutex> guard(module->ownerLock);
    if (module->workerEnded)
        return false;
    module->handedOver.store(true);
    return true;
}

} // namespace

void DRMModule_Free(DRMControl* module) {
    OSThread_Release(&module->worker);
    DRMSockets_Close(&module->sockets);
    DRMCommandQueue_Release(&module->queue);
    delete module;
}

void DRMModule_WorkerEnds(DRMControl* module) {
    bool mine = false;
    {
        std::lock_guard<std::mutex> guard(module->ownerLock);
        module->workerEnded = true;
        mine = module->handedOver.load();
    }
    // After the unlock the worker touches the module only to free what it owns.
    if (mine)
        DRMModule_Free(module);
}

int32_t DRMControl_Create(DRMControl** outHandle, const DRMCreateParams* params) {
    if (!outHandle || !params)
        return DRM_FAIL;
    DRMControl* module = new (std::nothrow) DRMControl{};
    if (!module)
        return DRM_FAIL;
    module->localPort = params->localPort;
    module->reserved = params->reserved;

    int32_t result = DRMSockets_Open(&module->sockets, module->localPort);
    if (result != DRM_OK) {
        delete module;
        return result;
    }
    uint32_t ignored;
    OSTime_GetTickCount(&ignored); // the first reading calibrates the clock
    result = DRMCommandQueue_Create(&module->queue);
    if (result == DRM_OK) {
        OSThreadSettings settings{kWorkerStackBytes, module, kWorkerPriority, DRMWorker_Run};
        if (OSThread_Initial(&module->worker, &settings) != 0)
            result = DRM_FAIL;
    }
    if (result != DRM_OK) {
        DRMModule_Free(module);
        return result;
    }
    *outHandle = module;
    return DRM_OK;
}

int32_t DRMControl_SetCallback(DRMControl* handle, void* context, DRMControlCallback callback) {
    if (!handle || !callback)
        return DRM_FAIL;
    handle->callbackContext = context;
    handle->callback = callback;
    return DRM_OK;
}

int32_t DRMControl_Start(DRMControl* handle) {
    if (!handle)
        return DRM_FAIL;
    // A second Start fails without touching the worker that already runs.
    const bool wasRunning = handle->running.exchange(true);
    if (OSThread_Start(handle->worker) != 0) {
        handle->running.store(wasRunning);
        return DRM_FAIL;
    }
    return DRM_OK;
}

int32_t DRMControl_Search(DRMControl* handle) {
    if (!handle)
        return DRM_FAIL;
    return PushCommand(handle, DRM_COMMAND_SEARCH, nullptr);
}

int32_t DRMControl_SearchDevice(DRMControl* handle, const char* macText) {
    if (!handle)
        return DRM_FAIL;
    // The queue entry holds exactly 12 characters. Text of any other length is not a MAC: it is queued as a
    // search without filter, so a longer text is never cut into a filter it did not name, and the filter
    // already in force stays.
    bool isMacLength = macText && strnlen(macText, DRM_MAC_TEXT_LENGTH + 1) == DRM_MAC_TEXT_LENGTH;
    return PushCommand(handle, DRM_COMMAND_SEARCH, isMacLength ? macText : nullptr);
}

int32_t DRMControl_Stop(DRMControl* handle) {
    if (!handle)
        return DRM_FAIL;
    int32_t result = PushCommand(handle, DRM_COMMAND_STOP, nullptr);
    if (result != DRM_E_QUEUE_FULL)
        return result;
    // The worker cannot be told through the full queue; clearing the flag first ends its loop within one
    // cycle, so the wait sees it go.
    StopWorker(handle);
    return DRM_E_QUEUE_FULL;
}

int32_t DRMControl_Release(DRMControl** handle) {
    if (!handle || !*handle)
        return DRM_OK;
    DRMControl* module = *handle;
    *handle = nullptr;
    if (module->running.load() && OSThread_Wait(module->worker, kReleaseWaitMs, nullptr) != 0) {
        // Released without a stop (or the stop was never taken): end the loop the same way the stop
        // fallback does.
        StopWorker(module);
    }
    if (module->workerLetGo && HandOverToRunningWorker(module))
        return DRM_OK;
    // Releasing the thread record waits for the worker's last action (the stopped event) to finish before
    // the sockets and the module go away.
    DRMModule_Free(module);
    return DRM_OK;
}

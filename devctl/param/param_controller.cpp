// The inner controller: its own tag, manager count and slot table, behind the public controller.
#include <cstring>

#include "base/os_result.h"
#include "devctl/param/param_internal.h"
#include "devctl/param/param_request.h"
#include "devctl/param/param_result.h"
#include "devctl/porting/os_memory.h"

// A controller is valid only when it is non-null and carries the controller tag, which Release
// clears.
bool ParamController_IsValid(const ParamController* controller) {
    return controller != nullptr && controller->tag == PARAM_CONTROLLER_TAG;
}

void ParamController_VersionInfo(ServerInterfaceVersion* version) {
    if (version != nullptr)
        *version = ServerInterfaceVersion{2, 3, 0, 5};
}

int32_t ParamController_Initial(ParamController** outController, AsyncService* service,
                                OSCriticalSection* lock, uint32_t maxManagers,
                                const ServerInterfaceVersion* version) {
    if (outController == nullptr || service == nullptr || lock == nullptr || version == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outController = nullptr;
    // Only interface major 2 with minor 0 to 3 is accepted. For example, 2.4 and 3.0 both give
    // OS_E_UNSUPPORTED_VERSION.
    if (version->major != 2 || version->minor > 3)
        return OS_E_UNSUPPORTED_VERSION;
    void* block = nullptr;
    int32_t result = OSMemory_Alloc(sizeof(ParamController), &block);
    if (result != OS_OK)
        return result;
    ParamController* controller = static_cast<ParamController*>(block);
    void* slots = nullptr;
    // A maxManagers of 0 still allocates one slot so that the allocation has a size. Open's loop
    // then never runs, so every Open reports that no slot is free.
    result = OSMemory_Alloc(sizeof(ParamManager*) * (maxManagers == 0 ? 1 : maxManagers), &slots);
    if (result != OS_OK) {
        // If the slot table cannot be allocated, the controller block is freed before returning.
        OSMemory_Free(&block);
        return result;
    }
    controller->tag = PARAM_CONTROLLER_TAG;
    controller->maxManagers = maxManagers;
    controller->service = service;
    controller->lock = lock;
    controller->slots = static_cast<ParamManager**>(slots);
    *outController = controller;
    return PARAM_OK;
}

int32_t ParamController_Release(ParamController** controller) {
    if (controller == nullptr || !ParamController_IsValid(*controller))
        return OS_E_WRONG_HANDLE;
    ParamController* c = *controller;
    // Closes every manager still in a slot. Each close waits for that manager's requests and
    // empties its slot before the table itself is freed.
    for (uint32_t i = 0; i < c->maxManagers; ++i) {
        ParamManager* manager = c->slots[i];
        if (manager != nullptr)
            ParamManager_Close(&manager);
    }
    void* slots = c->slots;
    OSMemory_Free(&slots);
    c->tag = 0;
    void* block = c;
    OSMemory_Free(&block);
    *controller = nullptr;
    return PARAM_OK;
}

// Runs one request that no manager owns, so it takes no slot and uses no store. *inOutSize gives
// the reply buffer's size on entry and the bytes received on return.
int32_t ParamController_OneShotRequest(ParamController* controller, const ServerInfo* info, const char* url,
                                       int post, char* reply, uint32_t* inOutSize, uint32_t timeoutMs) {
    if (!ParamController_IsValid(controller))
        return OS_E_WRONG_HANDLE;
    if (info == nullptr || url == nullptr || reply == nullptr || inOutSize == nullptr || *inOutSize == 0)
        return OS_E_BAD_ARGUMENT;
    DeviceHttpRequest request;
    int32_t result = ParamRequest_Build(info, nullptr, url, post, timeoutMs, &request);
    if (result != PARAM_OK)
        return result;
    // The reply starts empty, so a request that fails before writing anything leaves an empty
    // string.
    reply[0] = '\0';
    const ParamReplyTarget target{nullptr, reply, *inOutSize, nullptr, nullptr};
    uint32_t bytes = 0;
    // No manager owns this request; the controller stands in as the owner the service knows it by.
    result = ParamRequest_Run(controller->service, controller, &request, &target, &bytes);
    *inOutSize = bytes;
    return result;
}

/*
 * Creates and tears down the controller that the public layer's managers hang off. It checks the
 * caller's interface version, allocates the controller record and its manager slot table, creates
 * the lock and binds up to two inner libraries through their adapter tables. Any failure during
 * creation, and every release, ends in FreeController, which undoes whatever was built. Release
 * first releases each manager still in a slot, then the controller itself. The one-shot request
 * goes straight to the parameter library's inner controller, with no manager involved.
 */
#include <stdio.h>
#include <string.h>

#include "devctl/api/server_internal.h"
#include "devctl/porting/os_memory.h"

namespace {

constexpr uint16_t kVersionMajor = 3;
constexpr uint16_t kVersionMinor = 3;
constexpr uint16_t kVersionBuild = 4;

// Gives SERVER_E_BAD_ARGUMENT for a null handle and SERVER_E_WRONG_HANDLE for one whose tag is not
// the controller tag.
int32_t CheckController(const ServerController* controller) {
    if (!controller)
        return SERVER_E_BAD_ARGUMENT;
    return controller->tag == SERVER_CONTROLLER_TAG ? SERVER_OK : SERVER_E_WRONG_HANDLE;
}

// Initialises one inner library's controller; an inner library without a table is skipped.
int32_t InitialInner(ServerInnerInterface* inner, ServerController* controller) {
    if (!inner->table)
        return SERVER_OK;
    // Each inner controller receives the outer controller's service, lock and slot limit.
    return inner->table->InitialController(&inner->controller, controller->service, controller->lock,
                                           controller->maxManagers);
}

void ReleaseInner(ServerInnerInterface* inner) {
    if (inner->table && inner->controller)
        inner->table->ReleaseController(&inner->controller);
    // Cleared even when nothing was released, so a second release of the same inner finds nothing
    // to do.
    inner->controller = nullptr;
}

// The one cleanup path of a controller, complete or half-built.
void FreeController(ServerController** controller) {
    ServerController* c = *controller;
    // Inner controllers go first, while the lock they were given still exists.
    ReleaseInner(&c->legacy);
    ReleaseInner(&c->parameterApi);
    if (c->lock)
        OSCriticalSection_Release(&c->lock);
    void* slots = c->slots;
    OSMemory_Free(&slots);
    c->tag = SERVER_FREED_TAG;
    void* block = c;
    OSMemory_Free(&block);
    *controller = nullptr;
}

} // namespace

int32_t ServerController_InitVersionInfo(ServerInterfaceVersion* version) {
    if (!version)
        return SERVER_E_BAD_ARGUMENT;
    version->major = kVersionMajor;
    version->minor = kVersionMinor;
    version->reserved = 0;
    version->build = kVersionBuild;
    return SERVER_OK;
}

int32_t ServerController_InitialWithTables(ServerController** outController, AsyncService* service,
                                           uint32_t maxManagers, uint32_t reserved,
                                           const ServerInterfaceVersion* version,
                                           const ServerAdapterTable* parameterApi,
                                           const ServerAdapterTable* legacy) {
    // An output pointer is cleared only after these checks pass, so on a bad argument the caller's
    // handle is left untouched.
    if (!outController || !service || !version || maxManagers == 0 || reserved != 0)
        return SERVER_E_BAD_ARGUMENT;
    *outController = nullptr;
    // The major must match exactly and the minor may be newer: 3.3 and 3.7 pass, while 3.2 and 4.0
    // give SERVER_E_VERSION.
    if (version->major != kVersionMajor || version->minor < kVersionMinor)
        return SERVER_E_VERSION;
    // One inner library is enough; with neither table there is nothing to talk to.
    if (!parameterApi && !legacy)
        return SERVER_E_NO_INTERFACE;

    void* block = nullptr;
    int32_t result = OSMemory_Alloc(sizeof(ServerController), &block);
    if (result)
        return result;
    ServerController* controller = static_cast<ServerController*>(block);
    controller->tag = SERVER_CONTROLLER_TAG;
    controller->maxManagers = maxManagers;
    controller->service = service;
    controller->parameterApi.table = parameterApi;
    controller->legacy.table = legacy;

    void* slots = nullptr;
    result = OSMemory_Alloc(sizeof(ServerManager*) * maxManagers, &slots);
    if (!result) {
        controller->slots = static_cast<ServerManager**>(slots);
        result = OSCriticalSection_Initial(&controller->lock);
    }
    // The steps run in order and stop at the first failure, and result carries that failure past
    // the remaining steps to the single cleanup below.
    if (!result)
        result = InitialInner(&controller->parameterApi, controller);
    if (!result)
        result = InitialInner(&controller->legacy, controller);
    // A half-built controller is undone in one place, and the caller's handle stays null.
    if (result) {
        FreeController(&controller);
        return result;
    }
    *outController = controller;
    return SERVER_OK;
}

int32_t ServerController_Release(ServerController** controller) {
    if (!controller)
        return SERVER_E_BAD_ARGUMENT;
    int32_t result = CheckController(*controller);
    if (result)
        return result;
    ServerController* c = *controller;
    // Each manager still in a slot goes through its own release, which also clears its slot,
    // before the lock and slot table are freed.
    for (uint32_t i = 0; i < c->maxManagers; ++i) {
        ServerManager* manager = c->slots[i];
        if (manager)
            ServerManager_Release(&manager);
    }
    FreeController(controller);
    return SERVER_OK;
}

int32_t ServerController_SendRequestBlock(ServerController* controller, const ServerInfo* info,
                                          const char* url, int post, char* reply, uint32_t* inOutSize,
                                          uint32_t timeoutMs) {
    int32_t result = CheckController(controller);
    if (result)
        return result;
    // A zero-sized reply buffer is refused before any request is made.
    if (!info || !url || !reply || !inOutSize || *inOutSize == 0)
        return SERVER_E_BAD_ARGUMENT;
    ServerInnerInterface* inner = &controller->parameterApi;
    // Only the parameter library offers this request, so a controller bound to the legacy library
    // alone returns SERVER_E_NO_PARAMETER_API.
    if (!inner->table)
        return SERVER_E_NO_PARAMETER_API;
    // The request is made before any manager exists, so the record's defaults are filled here too.
    ServerInfo filled = *info;
    ServerInfo_FillDefaults(&filled);
    // The inner result goes through the same mapping as every other public call.
    result = inner->table->OneShotRequest(inner->controller, &filled, url, post, reply, inOutSize, timeoutMs);
    return ServerResult_Map(result);
}

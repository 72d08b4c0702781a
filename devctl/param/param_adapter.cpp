// The family-0 adapter table: thin casts from the public layer's opaque handles to the inner library.
#include "devctl/param/param_adapter.h"

#include "base/os_result.h"
#include "devctl/param/param_api.h"
#include "devctl/param/param_internal.h"

namespace {

// A bare cast with no check: the handle must have come from OpenManager.
ParamManager* AsManager(void* handle) {
    return static_cast<ParamManager*>(handle);
}

int32_t InitialController(void** outInnerController, AsyncService* service, OSCriticalSection* lock,
                          uint32_t maxManagers) {
    if (outInnerController == nullptr)
        return OS_E_BAD_ARGUMENT;
    // The library's own version record is passed back in, so the version check of
    // ParamController_Initial passes.
    ServerInterfaceVersion version;
    ParamController_VersionInfo(&version);
    ParamController* controller = nullptr;
    const int32_t result = ParamController_Initial(&controller, service, lock, maxManagers, &version);
    *outInnerController = controller;
    return result;
}

int32_t ReleaseController(void** innerController) {
    if (innerController == nullptr)
        return OS_E_WRONG_HANDLE;
    ParamController* controller = static_cast<ParamController*>(*innerController);
    // Release clears the local copy. Writing it back clears the caller's handle, so a released
    // controller is not used again.
    const int32_t result = ParamController_Release(&controller);
    *innerController = controller;
    return result;
}

int32_t OpenManager(void* innerController, void* owner, void** outInnerManager) {
    if (outInnerManager == nullptr)
        return OS_E_BAD_ARGUMENT;
    ParamManager* manager = nullptr;
    // The controller handle is cast without a check, so ParamManager_Open must judge whether it is
    // valid.
    const int32_t result = ParamManager_Open(static_cast<ParamController*>(innerController), owner, &manager);
    *outInnerManager = manager;
    return result;
}

int32_t CloseManager(void** innerManager) {
    if (innerManager == nullptr)
        return OS_E_WRONG_HANDLE;
    ParamManager* manager = AsManager(*innerManager);
    // As with the controller, the cleared pointer is written back so the caller's handle no longer
    // names the freed manager.
    const int32_t result = ParamManager_Close(&manager);
    *innerManager = manager;
    return result;
}

// Every request is built from the record set last, so applying it has nothing left to do.
int32_t ApplyServerInfo(void* innerManager) {
    // Only checks the handle: 0 for a valid manager, OS_E_WRONG_HANDLE otherwise.
    return ParamManager_IsValid(AsManager(innerManager)) ? 0 : OS_E_WRONG_HANDLE;
}

int32_t SetServerInfo(void* innerManager, const ServerInfo* info, const char* probeQuery) {
    return ParamManager_SetServerInfo(AsManager(innerManager), info, probeQuery);
}

int32_t Connect(void* innerManager, char* modelName, uint32_t modelNameSize) {
    return ParamManager_Connect(AsManager(innerManager), modelName, modelNameSize);
}

int32_t Load(void* innerManager) {
    return ParamManager_Load(AsManager(innerManager));
}

int32_t Update(void* innerManager) {
    return ParamManager_Update(AsManager(innerManager));
}

// post chooses between a GET with the query in the request line and a POST of the query to the
// path.
int32_t SendCommand(void* innerManager, const char* url, int post) {
    return ParamManager_SendCommand(AsManager(innerManager), url, post);
}

int32_t SendCommandRead(void* innerManager, const char* url, int post, char* reply, uint32_t* inOutSize,
                        void** continuation) {
    return ParamManager_SendCommandRead(AsManager(innerManager), url, post, reply, inOutSize, continuation);
}

int32_t GetValue(void* innerManager, const char* name, char* value, uint32_t* inOutSize) {
    return ParamManager_GetValue(AsManager(innerManager), name, value, inOutSize);
}

int32_t SetValue(void* innerManager, const char* name, const char* value, int mustExist) {
    return ParamManager_SetValue(AsManager(innerManager), name, value, mustExist);
}

int32_t OneShotRequest(void* innerController, const ServerInfo* info, const char* url, int post, char* reply,
                       uint32_t* inOutSize, uint32_t timeoutMs) {
    // Needs only the controller, not a manager. A timeoutMs of 0 means the record's own time-out.
    return ParamController_OneShotRequest(static_cast<ParamController*>(innerController), info, url, post,
                                          reply, inOutSize, timeoutMs);
}

int32_t ApplyProxy(void* innerManager, const ServerProxyRecord* proxy) {
    return ParamManager_ApplyProxy(AsManager(innerManager), proxy);
}

// Positional initialisation: each function fills the member at the same place in
// ServerAdapterTable, so this order must follow that struct's declaration.
const ServerAdapterTable kParamApiTable = {
    InitialController, ReleaseController, OpenManager, CloseManager,   ApplyServerInfo,
    SetServerInfo,     Connect,           Load,        Update,         SendCommand,
    SendCommandRead,   GetValue,          SetValue,    OneShotRequest, ApplyProxy,
};

} // namespace

// The address of a namespace-scope constant, so it stays valid for the whole run and needs no
// release.
const ServerAdapterTable* ParamApi_GetAdapterTable(void) {
    return &kParamApiTable;
}

// The legacy adapter table: thin casts from the public layer's opaque handles to the legacy managers.
#include "devctl/legacy/legacy_adapter.h"

#include <string.h>

#include "base/os_result.h"
#include "devctl/legacy/legacy_command.h"
#include "devctl/legacy/legacy_manager.h"

namespace {

// The legacy library keeps nothing per controller: each manager holds its own device.
int kController;

LegacyManager* AsManager(void* handle) {
    return static_cast<LegacyManager*>(handle);
}

// Every controller gets the address of the same static kController, because the legacy library
// keeps no per-controller state. The async service, the critical section and the flags are
// ignored. The pointer only has to be non-null so that the null checks in OpenManager and
// OneShotRequest pass.
int32_t InitialController(void** outInnerController, AsyncService*, OSCriticalSection*, uint32_t) {
    if (!outInnerController)
        return OS_E_BAD_ARGUMENT;
    *outInnerController = &kController;
    return OS_OK;
}

// Only the caller's pointer is cleared. Nothing is freed, because kController is static.
int32_t ReleaseController(void** innerController) {
    if (!innerController)
        return OS_E_BAD_ARGUMENT;
    *innerController = nullptr;
    return OS_OK;
}

int32_t OpenManager(void* innerController, void*, void** outInnerManager) {
    if (!innerController || !outInnerManager)
        return OS_E_BAD_ARGUMENT;
    LegacyManager* manager = nullptr;
    // *outInnerManager receives whatever LegacyManager_Create left, so it is null when creation
    // fails with OS_E_OUT_OF_MEMORY.
    const int32_t result = LegacyManager_Create(&manager);
    *outInnerManager = manager;
    return result;
}

int32_t CloseManager(void** innerManager) {
    if (!innerManager)
        return OS_E_BAD_ARGUMENT;
    LegacyManager* manager = AsManager(*innerManager);
    // After a successful destroy the pointer is cleared, and that null value is what gets written
    // back into the caller's handle.
    const int32_t result = LegacyManager_Destroy(&manager);
    *innerManager = manager;
    return result;
}

// This runs LegacyManager_Open with the ServerInfo stored by SetServerInfo, so SetServerInfo has
// to come first. That open is the only step that contacts the device to identify it.
int32_t ApplyServerInfo(void* innerManager) {
    return LegacyManager_Open(AsManager(innerManager));
}

int32_t SetServerInfo(void* innerManager, const ServerInfo* info, const char*) {
    return LegacyManager_SetServerInfo(AsManager(innerManager), info);
}

// The legacy transport never goes through a proxy, so the record changes nothing.
int32_t ApplyProxy(void* innerManager, const ServerProxyRecord* proxy) {
    return innerManager && proxy ? OS_OK : OS_E_BAD_ARGUMENT;
}

// Nothing is sent here. This only copies the model name read at the last open, and gives
// LEGACY_E_NOT_OPENED before any open.
int32_t Connect(void* innerManager, char* modelName, uint32_t modelNameSize) {
    return LegacyManager_GetModelName(AsManager(innerManager), modelName, modelNameSize);
}

int32_t Load(void* innerManager) {
    return LegacyManager_Load(AsManager(innerManager));
}

int32_t Update(void* innerManager) {
    return LegacyManager_Update(AsManager(innerManager));
}

int32_t SendCommand(void* innerManager, const char* url, int post) {
    return LegacyManager_SendCommand(AsManager(innerManager), url, post, nullptr, nullptr);
}

// Nothing is left to continue: the reply was read whole before its start was copied.
int32_t SendCommandRead(void* innerManager, const char* url, int post, char* reply, uint32_t* inOutSize,
                        void** continuation) {
    // The continuation is cleared before the argument check, so a caller never keeps a stale
    // value, even after an error.
    if (continuation)
        *continuation = nullptr;
    if (!reply)
        return OS_E_BAD_ARGUMENT;
    return LegacyManager_SendCommand(AsManager(innerManager), url, post, reply, inOutSize);
}

int32_t GetValue(void* innerManager, const char* name, char* value, uint32_t* inOutSize) {
    return LegacyManager_GetValue(AsManager(innerManager), name, value, inOutSize);
}

int32_t SetValue(void* innerManager, const char* name, const char* value, int mustExist) {
    return LegacyManager_SetValue(AsManager(innerManager), name, value, mustExist);
}

// innerController is only checked for null. The request runs on a copy of the ServerInfo. A
// timeoutMs of 0 keeps the copy's own time-out, and a time-out of 0 there becomes
// LEGACY_DEFAULT_TIMEOUT_MS in the transport.
int32_t OneShotRequest(void* innerController, const ServerInfo* info, const char* url, int post, char* reply,
                       uint32_t* inOutSize, uint32_t timeoutMs) {
    if (!innerController || !info || !reply)
        return OS_E_BAD_ARGUMENT;
    ServerInfo request = *info;
    if (timeoutMs)
        request.timeoutMs = timeoutMs;
    return LegacyCommand_Send(&request, url, post, reply, inOutSize);
}

// The initialiser is positional: each function fills the ServerAdapterTable field at its position,
// so this order has to follow the struct's field order.
const ServerAdapterTable kTable = {
    InitialController, ReleaseController, OpenManager, CloseManager,   ApplyServerInfo,
    SetServerInfo,     Connect,           Load,        Update,         SendCommand,
    SendCommandRead,   GetValue,          SetValue,    OneShotRequest, ApplyProxy,
};

} // namespace

// Every call returns the same static table.
const ServerAdapterTable* LegacyApi_GetAdapterTable(void) {
    return &kTable;
}

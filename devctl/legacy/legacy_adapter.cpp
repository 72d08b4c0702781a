#include "devctl/legacy/legacy_adapter.h"

#include <new>

#include "base/os_result.h"

namespace {

struct LegacyController {
    uint32_t maxManagers;
};

struct LegacyManager {
    void* owner;
    ServerInfo info;
    ServerProxyRecord proxy;
};

int32_t InitialController(void** outInnerController, AsyncService*, OSCriticalSection*,
                          uint32_t maxManagers) {
    if (!outInnerController)
        return OS_E_BAD_ARGUMENT;
    LegacyController* controller = new (std::nothrow) LegacyController{maxManagers};
    *outInnerController = controller;
    return controller ? OS_OK : OS_E_OUT_OF_MEMORY;
}

int32_t ReleaseController(void** innerController) {
    if (!innerController)
        return OS_E_BAD_ARGUMENT;
    delete static_cast<LegacyController*>(*innerController);
    *innerController = nullptr;
    return OS_OK;
}

int32_t OpenManager(void* innerController, void* owner, void** outInnerManager) {
    if (!innerController || !outInnerManager)
        return OS_E_BAD_ARGUMENT;
    LegacyManager* manager = new (std::nothrow) LegacyManager{owner, {}, {}};
    *outInnerManager = manager;
    return manager ? OS_OK : OS_E_OUT_OF_MEMORY;
}

int32_t CloseManager(void** innerManager) {
    if (!innerManager)
        return OS_E_BAD_ARGUMENT;
    delete static_cast<LegacyManager*>(*innerManager);
    *innerManager = nullptr;
    return OS_OK;
}

int32_t SetServerInfo(void* innerManager, const ServerInfo* info, const char*) {
    if (!innerManager || !info)
        return OS_E_BAD_ARGUMENT;
    static_cast<LegacyManager*>(innerManager)->info = *info;
    return OS_OK;
}

int32_t ApplyProxy(void* innerManager, const ServerProxyRecord* proxy) {
    if (!innerManager || !proxy)
        return OS_E_BAD_ARGUMENT;
    static_cast<LegacyManager*>(innerManager)->proxy = *proxy;
    return OS_OK;
}

// Opening the device: without a legacy configuration interface no device opens.
int32_t ApplyServerInfo(void*) {
    return LEGACY_E_NOT_OPENED;
}

// Everything below needs an opened device, which there never is.
int32_t Connect(void*, char*, uint32_t) {
    return LEGACY_E_NOT_OPENED;
}
int32_t Load(void*) {
    return LEGACY_E_NOT_OPENED;
}
int32_t Update(void*) {
    return LEGACY_E_NOT_OPENED;
}
int32_t SendCommand(void*, const char*, int) {
    return LEGACY_E_NOT_OPENED;
}
int32_t SendCommandRead(void*, const char*, int, char*, uint32_t*, void**) {
    return LEGACY_E_NOT_OPENED;
}
int32_t GetValue(void*, const char*, char*, uint32_t*) {
    return LEGACY_E_NOT_OPENED;
}
int32_t SetValue(void*, const char*, const char*, int) {
    return LEGACY_E_NOT_OPENED;
}
int32_t OneShotRequest(void*, const ServerInfo*, const char*, int, char*, uint32_t*, uint32_t) {
    return LEGACY_E_NOT_OPENED;
}

const ServerAdapterTable kTable = {
    InitialController, ReleaseController, OpenManager, CloseManager,   ApplyServerInfo,
    SetServerInfo,     Connect,           Load,        Update,         SendCommand,
    SendCommandRead,   GetValue,          SetValue,    OneShotRequest, ApplyProxy,
};

} // namespace

const ServerAdapterTable* LegacyApi_GetAdapterTable(void) {
    return &kTable;
}

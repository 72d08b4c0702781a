#include <string.h>

#include "devctl/api/family_commands.h"
#include "devctl/api/server_internal.h"
#include "devctl/legacy/legacy_result.h"
#include "devctl/param/param_result.h"
#include "devctl/porting/os_memory.h"

namespace {

constexpr size_t kMaxPostUrlLength = 2048;
constexpr uint32_t kDefaultHttpPort = 80;
constexpr uint32_t kDefaultFtpPort = 21;
// A record without a time-out gets the keeper's: 0 would leave requests without any deadline, and the wait
// for a manager's requests to end would then give up at once.
constexpr uint32_t kDefaultTimeoutMs = 45000;

// Inner codes that all mean "no such parameter", from the parameter layer and the legacy library.
bool IsParameterMissing(int32_t result) {
    return result == PARAM_E_NOT_FOUND || result == LEGACY_E_UNKNOWN_NAME || result == LEGACY_E_NAME_ABSENT;
}

int32_t MapParameterResult(int32_t result) {
    return IsParameterMissing(result) ? SERVER_E_PARAM_NOT_FOUND : ServerResult_Map(result);
}

void Terminate(char* text, size_t size) {
    text[size - 1] = '\0';
}

} // namespace

int32_t ServerManager_Check(const ServerManager* manager) {
    if (!manager)
        return SERVER_E_BAD_ARGUMENT;
    return manager->tag == SERVER_MANAGER_TAG ? SERVER_OK : SERVER_E_WRONG_HANDLE;
}

int32_t ServerManager_CheckConnected(const ServerManager* manager) {
    int32_t result = ServerManager_Check(manager);
    if (result)
        return result;
    return manager->connected && manager->innerManager ? SERVER_OK : SERVER_E_NOT_CONNECTED;
}

void ServerManager_CloseInner(ServerManager* manager) {
    if (manager->innerManager && manager->bound)
        manager->bound->table->CloseManager(&manager->innerManager);
    manager->innerManager = nullptr;
    manager->bound = nullptr;
}

void ServerInfo_FillDefaults(ServerInfo* info) {
    Terminate(info->host, sizeof info->host);
    Terminate(info->user, sizeof info->user);
    Terminate(info->password, sizeof info->password);
    if (info->user[0] == '\0')
        strcpy(info->user, "root");
    if (info->httpPort == 0)
        info->httpPort = kDefaultHttpPort;
    if (info->ftpPort == 0)
        info->ftpPort = kDefaultFtpPort;
    if (info->timeoutMs == 0)
        info->timeoutMs = kDefaultTimeoutMs;
}

int32_t ServerManager_Initial(ServerController* controller, ServerManager** outManager) {
    if (!controller || !outManager)
        return SERVER_E_BAD_ARGUMENT;
    if (controller->tag != SERVER_CONTROLLER_TAG)
        return SERVER_E_WRONG_HANDLE;
    *outManager = nullptr;

    OSCriticalSection_Enter(controller->lock);
    uint32_t slot = 0;
    while (slot < controller->maxManagers && controller->slots[slot])
        ++slot;
    int32_t result = SERVER_E_NO_MANAGER_SLOT;
    void* block = nullptr;
    if (slot < controller->maxManagers)
        result = OSMemory_Alloc(sizeof(ServerManager), &block);
    if (!result) {
        ServerManager* manager = static_cast<ServerManager*>(block);
        manager->tag = SERVER_MANAGER_TAG;
        manager->owner = controller;
        manager->slot = slot;
        manager->family = SERVER_FAMILY_UNKNOWN_LEGACY;
        controller->slots[slot] = manager;
        ++controller->managersInUse;
        *outManager = manager;
    }
    OSCriticalSection_Leave(controller->lock);
    return result;
}

int32_t ServerManager_Release(ServerManager** manager) {
    if (!manager)
        return SERVER_E_BAD_ARGUMENT;
    int32_t result = ServerManager_Check(*manager);
    if (result)
        return result;
    ServerManager* m = *manager;
    ServerController* controller = m->owner;
    if (m->innerManager) {
        // Every operation and deadline of this manager ends on the service thread before its inner manager
        // goes, so that no completion can reach freed memory.
        AsyncService_CancelOwner(controller->service, OS_E_SHUTTING_DOWN, m);
        ServerManager_CloseInner(m);
    }
    OSCriticalSection_Enter(controller->lock);
    controller->slots[m->slot] = nullptr;
    --controller->managersInUse;
    OSCriticalSection_Leave(controller->lock);
    m->tag = SERVER_FREED_TAG;
    void* block = m;
    OSMemory_Free(&block);
    *manager = nullptr;
    return SERVER_OK;
}

int32_t ServerManager_SetServerInfo(ServerManager* manager, ServerInfo* info) {
    int32_t result = ServerManager_Check(manager);
    if (result)
        return result;
    if (!info)
        return SERVER_E_BAD_ARGUMENT;
    ServerInfo_FillDefaults(info);
    manager->info = *info;
    if (!manager->innerManager)
        return SERVER_OK;
    return ServerResult_Map(
        manager->bound->table->SetServerInfo(manager->innerManager, &manager->info, manager->probeQuery));
}

int32_t ServerManager_IsParameterModel(ServerManager* manager, uint32_t* outFlag) {
    int32_t result = ServerManager_CheckConnected(manager);
    if (result)
        return result;
    if (!outFlag)
        return SERVER_E_BAD_ARGUMENT;
    *outFlag = manager->family == SERVER_FAMILY_PARAMETER_API ? 1 : 0;
    return SERVER_OK;
}

int32_t ServerManager_GetModelFamily(ServerManager* manager, int32_t* outFamily) {
    int32_t result = ServerManager_CheckConnected(manager);
    if (result)
        return result;
    if (!outFamily)
        return SERVER_E_BAD_ARGUMENT;
    *outFamily = manager->family;
    return SERVER_OK;
}

int32_t ServerManager_GetRemoteConfigBlock(ServerManager* manager) {
    int32_t result = ServerManager_Check(manager);
    if (result)
        return result;
    // A load works on whatever inner manager is bound; without one there is no store to fill.
    if (!manager->innerManager)
        return SERVER_E_NOT_CONNECTED;
    return ServerResult_Map(manager->bound->table->Load(manager->innerManager));
}

int32_t ServerManager_SaveChanges(ServerManager* manager) {
    int32_t result = ServerManager_CheckConnected(manager);
    if (result)
        return result;
    result = ServerResult_Map(manager->bound->table->Update(manager->innerManager));
    if (result == SERVER_OK)
        manager->dirty = 0;
    return result;
}

int32_t ServerManager_UpdateRemoteConfigBlock(ServerManager* manager) {
    const int32_t result = ServerManager_SaveChanges(manager);
    // Every family takes its changes only with a reboot (a legacy device reads its saved "config.ini" when
    // it starts), and the reboot follows only a complete update: the changes may go out in several
    // requests, and a device that failed part-way must not restart with half of them (the rest stay
    // pending and the caller gets the failure). The reset's own result never changes the update's.
    if (result == SERVER_OK) {
        const FamilyCommand& reset = FamilyCommands_ForFamily(manager->family)->reset;
        manager->bound->table->SendCommand(manager->innerManager, reset.pattern, reset.post);
    }
    return result;
}

int32_t ServerManager_GetParamValue(ServerManager* manager, const char* name, char* value,
                                    uint32_t* inOutSize) {
    int32_t result = ServerManager_CheckConnected(manager);
    if (result)
        return result;
    if (!name || !value || !inOutSize || *inOutSize == 0)
        return SERVER_E_BAD_ARGUMENT;
    return MapParameterResult(manager->bound->table->GetValue(manager->innerManager, name, value, inOutSize));
}

int32_t ServerManager_SetParamValue(ServerManager* manager, const char* name, const char* value,
                                    int mustExist) {
    int32_t result = ServerManager_CheckConnected(manager);
    if (result)
        return result;
    if (!name || !value)
        return SERVER_E_BAD_ARGUMENT;
    // Every failure is reported, also when a missing parameter may be created: a change that was refused
    // (a value that can never be sent, a store not loaded) would otherwise be lost without a word.
    result =
        MapParameterResult(manager->bound->table->SetValue(manager->innerManager, name, value, mustExist));
    if (result == SERVER_OK)
        manager->dirty = 1;
    return result;
}

int32_t ServerManager_SendCommandBlock(ServerManager* manager, const char* url, int post) {
    int32_t result = ServerManager_CheckConnected(manager);
    if (result)
        return result;
    if (!url || (post && strlen(url) > kMaxPostUrlLength))
        return SERVER_E_BAD_ARGUMENT;
    return ServerResult_Map(manager->bound->table->SendCommand(manager->innerManager, url, post));
}

int32_t ServerManager_SendCommandReadBlock(ServerManager* manager, const char* url, int post, char* reply,
                                           uint32_t* inOutSize, void** continuation) {
    int32_t result = ServerManager_CheckConnected(manager);
    if (result)
        return result;
    if (!url || !reply || !inOutSize || *inOutSize == 0 || (post && strlen(url) > kMaxPostUrlLength))
        return SERVER_E_BAD_ARGUMENT;
    return ServerResult_Map(manager->bound->table->SendCommandRead(manager->innerManager, url, post, reply,
                                                                   inOutSize, continuation));
}

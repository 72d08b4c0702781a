// The family-dependent system commands: reset, factory restore, date and time, and the root password.
#include <string.h>

#include "devctl/adapter/param_escape.h"
#include "devctl/api/family_commands.h"
#include "devctl/api/server_internal.h"

namespace {

constexpr size_t kUrlSize = 2048 + 1;
constexpr size_t kPasswordMax = SERVER_PASSWORD_SIZE - 2; // the ServerInfo holds at most 64 characters
constexpr uint32_t kReapplyAttempts = 16;

int32_t SendFamilyCommand(ServerManager* manager, const FamilyCommand& command, const char* argument) {
    char url[kUrlSize];
    const char* args[] = {argument};
    int32_t result = FamilyCommands_Compose(command.pattern, args, argument ? 1 : 0, url, sizeof url);
    if (result)
        return result;
    result = ServerManager_SendCommandBlock(manager, url, command.post);
    if (command.peerClosedIsSuccess && result == OS_E_PEER_CLOSED)
        return SERVER_OK;
    return result;
}

int32_t SendPasswordCommand(ServerManager* manager, const FamilyCommandSet* set, const char* newPassword) {
    if (set->passwordParameter) {
        int32_t result = ServerManager_SetParamValue(manager, set->passwordParameter, newPassword, 1);
        return result ? result : ServerManager_SaveChanges(manager);
    }
    char escaped[kPasswordMax * 3 + 1];
    int32_t result = ParamEscape_Value(newPassword, escaped, sizeof escaped, nullptr);
    return result ? result : SendFamilyCommand(manager, set->password, escaped);
}

// The inner layer takes the new password; a legacy device is opened again with it, which may take a few
// tries while the device settles.
int32_t ReapplyServerInfo(ServerManager* manager) {
    int32_t result = SERVER_OK;
    for (uint32_t attempt = 0; attempt < kReapplyAttempts; ++attempt) {
        result = manager->bound->table->ApplyServerInfo(manager->innerManager);
        if (result == SERVER_OK)
            break;
    }
    return ServerResult_Map(result);
}

} // namespace

int32_t ServerManager_ResetSystemBlock(ServerManager* manager) {
    int32_t result = ServerManager_CheckConnected(manager);
    if (result)
        return result;
    // The device goes down at once, so whatever the command reports says nothing about the reset.
    SendFamilyCommand(manager, FamilyCommands_ForFamily(manager->family)->reset, nullptr);
    return SERVER_OK;
}

int32_t ServerManager_RestoreSystemBlock(ServerManager* manager) {
    int32_t result = ServerManager_CheckConnected(manager);
    if (result)
        return result;
    return SendFamilyCommand(manager, FamilyCommands_ForFamily(manager->family)->restore, nullptr);
}

int32_t ServerManager_SetSystemDateTimeBlock(ServerManager* manager, const char* date, const char* time) {
    int32_t result = ServerManager_CheckConnected(manager);
    if (result)
        return result;
    const FamilyCommandSet* set = FamilyCommands_ForFamily(manager->family);
    char url[kUrlSize];
    result = FamilyCommands_DateTimeUrl(set, date, time, url, sizeof url);
    if (result)
        return result;
    return ServerManager_SendCommandBlock(manager, url, set->dateTime.post);
}

int32_t ServerManager_SetSystemPasswdBlock(ServerManager* manager, const char* newPassword) {
    int32_t result = ServerManager_CheckConnected(manager);
    if (result)
        return result;
    // A longer password would be set on the device but not fit the ServerInfo, locking the manager out.
    if (!newPassword || strlen(newPassword) > kPasswordMax)
        return SERVER_E_BAD_ARGUMENT;
    // After the change a legacy device is opened again and its configuration read afresh, which would drop
    // the changes still pending.
    if (manager->family != SERVER_FAMILY_PARAMETER_API && manager->dirty)
        return SERVER_E_CHANGES_PENDING;
    result = SendPasswordCommand(manager, FamilyCommands_ForFamily(manager->family), newPassword);
    if (result)
        return result;
    ServerInfo info = manager->info;
    strcpy(info.password, newPassword);
    result = ServerManager_SetServerInfo(manager, &info);
    if (result)
        return result;
    return ReapplyServerInfo(manager);
}

// ServerManager_Connect: the probes that decide a device's model family, and their order.
#include <string.h>

#include "base/os_result.h"
#include "devctl/adapter/model_family.h"
#include "devctl/api/server_internal.h"
#include "devctl/http/device_http_result.h"
#include "devctl/legacy/legacy_result.h"
#include "devctl/param/param_result.h"

namespace {

constexpr char kCapabilityName[] = "capability_api_httpversion";
constexpr uint32_t kCapabilityBufferSize = 10240;

// Opens an inner manager of `inner` for the manager and hands it the proxy record and the ServerInfo.
int32_t OpenInner(ServerManager* manager, ServerInnerInterface* inner, int32_t unavailable) {
    if (!inner->table)
        return unavailable;
    const ServerAdapterTable* table = inner->table;
    int32_t result = table->OpenManager(inner->controller, manager, &manager->innerManager);
    if (result)
        return ServerResult_Map(result);
    manager->bound = inner;
    result = table->ApplyProxy(manager->innerManager, &manager->proxy);
    if (!result)
        result = table->SetServerInfo(manager->innerManager, &manager->info, manager->probeQuery);
    if (result) {
        ServerManager_CloseInner(manager);
        return ServerResult_Map(result);
    }
    return SERVER_OK;
}

// Whether the device reports a non-empty capability_api_httpversion: the mark of the parameter interface.
bool ReportsHttpApiVersion(ServerManager* manager) {
    char value[kCapabilityBufferSize];
    uint32_t size = sizeof value;
    value[0] = '\0';
    int32_t result = manager->bound->table->GetValue(manager->innerManager, kCapabilityName, value, &size);
    return result == SERVER_OK && value[0] != '\0';
}

int32_t NotThisFamily(ServerManager* manager, char* modelName) {
    ServerManager_CloseInner(manager);
    modelName[0] = '\0';
    return SERVER_E_NOT_THIS_FAMILY;
}

// Family 0: the device answers getparam_cache with its capabilities, among them a non-empty HTTP API version.
int32_t ParameterProbe(ServerManager* manager, char* modelName, uint32_t modelNameSize) {
    int32_t result = OpenInner(manager, &manager->owner->parameterApi, SERVER_E_NO_PARAMETER_API);
    if (result)
        return result;
    result = manager->bound->table->Connect(manager->innerManager, modelName, modelNameSize);
    if (result) {
        ServerManager_CloseInner(manager);
        if (result == DEVICE_HTTP_E_NOT_FOUND || result == PARAM_E_NOT_PARAMETER_API)
            return SERVER_E_NOT_THIS_FAMILY;
        return ServerResult_Map(result);
    }
    if (!ReportsHttpApiVersion(manager))
        return NotThisFamily(manager, modelName);
    return SERVER_OK;
}

// Families 1 to 4: the legacy library opens the device and reads its model name; a device that reports the
// HTTP API version after all is no legacy device.
int32_t LegacyProbe(ServerManager* manager, char* modelName, uint32_t modelNameSize) {
    int32_t result = OpenInner(manager, &manager->owner->legacy, SERVER_E_NO_LEGACY_API);
    if (result)
        return result;
    const ServerAdapterTable* table = manager->bound->table;
    result = table->ApplyServerInfo(manager->innerManager);
    if (result) {
        ServerManager_CloseInner(manager);
        if (result == LEGACY_TRANSPORT_E_NOT_FOUND || result == LEGACY_E_NOT_OPENED)
            return SERVER_E_NOT_THIS_FAMILY;
        return ServerResult_Map(result);
    }
    result = table->Connect(manager->innerManager, modelName, modelNameSize);
    if (result) {
        ServerManager_CloseInner(manager);
        return ServerResult_Map(result);
    }
    if (ReportsHttpApiVersion(manager))
        return NotThisFamily(manager, modelName);
    return SERVER_OK;
}

int32_t Connected(ServerManager* manager, int32_t family) {
    manager->family = family;
    manager->connected = 1;
    return SERVER_OK;
}

// When both probes fail the second one's code tells more, unless it only says "not this family".
int32_t BothFailed(int32_t first, int32_t second) {
    return second == SERVER_E_NOT_THIS_FAMILY ? first : second;
}

} // namespace

int32_t ServerManager_Connect(ServerManager* manager, char* modelName, uint32_t modelNameSize) {
    int32_t result = ServerManager_Check(manager);
    if (result)
        return result;
    if (!modelName || modelNameSize == 0)
        return SERVER_E_BAD_ARGUMENT;
    // A manager connects once; a new connection needs a new manager.
    if (manager->connected || manager->innerManager)
        return SERVER_E_BAD_ARGUMENT;
    const ServerInfo& info = manager->info;

    if (info.legacyFirst && !info.tunnelOnly) {
        const int32_t legacy = LegacyProbe(manager, modelName, modelNameSize);
        if (legacy == SERVER_OK)
            return Connected(manager, ServerFamily_FromModelName(modelName, modelNameSize));
        if (legacy == SERVER_E_TIMEOUT)
            return legacy;
        const int32_t parameter = ParameterProbe(manager, modelName, modelNameSize);
        if (parameter == SERVER_OK)
            return Connected(manager, SERVER_FAMILY_PARAMETER_API);
        return BothFailed(legacy, parameter);
    }

    const int32_t parameter = ParameterProbe(manager, modelName, modelNameSize);
    if (parameter == SERVER_OK)
        return Connected(manager, SERVER_FAMILY_PARAMETER_API);
    // A name that does not resolve or a device that does not answer will not answer the legacy probe either.
    if (parameter == OS_E_UNRESOLVED || parameter == SERVER_E_TIMEOUT || info.tunnelOnly)
        return parameter;
    const int32_t legacy = LegacyProbe(manager, modelName, modelNameSize);
    if (legacy == SERVER_OK)
        return Connected(manager, ServerFamily_FromModelName(modelName, modelNameSize));
    return BothFailed(parameter, legacy);
}

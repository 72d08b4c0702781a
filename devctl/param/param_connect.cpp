// Filling the store from the device: the connect probes and the load.
#include <cstdio>

#include "base/os_result.h"
#include "devctl/param/param_internal.h"
#include "devctl/param/param_model_name.h"
#include "devctl/param/param_request.h"
#include "devctl/param/param_result.h"
#include "devctl/param/param_store.h"

namespace {

const char kCachePath[] = "/cgi-bin/admin/getparam_cache.cgi";
const char kParamPath[] = "/cgi-bin/admin/getparam.cgi";

// Which replies count as coming from a parameter-API device.
enum class ProbeCheck {
    kHasCapability, // the whole cached list, which always names capabilities
    kNotEmpty,      // the firmware version alone
};

// Receives the probe's reply into the store and, when it passes the check, marks the store loaded and takes
// the model name from it.
int32_t Probe(ParamManager* manager, const char* url, ProbeCheck check, char* modelName,
              uint32_t modelNameSize) {
    if (!ParamManager_IsValid(manager))
        return OS_E_WRONG_HANDLE;
    if (modelName == nullptr)
        return OS_E_BAD_ARGUMENT;
    OSCriticalSection* lock = manager->controller->lock;
    OSCriticalSection_Enter(lock);
    ParamStore_Clear(&manager->store);
    OSCriticalSection_Leave(lock);
    const ParamReplyTarget target{&manager->store, nullptr, 0, nullptr, nullptr};
    int32_t result = ParamRequest_RunForManager(manager, url, 0, &target, nullptr);
    if (result != PARAM_OK)
        return result;
    OSCriticalSection_Enter(lock);
    const bool accepted = check == ProbeCheck::kHasCapability
                              ? ParamStore_Contains(&manager->store, "capability")
                              : manager->store.length > 0;
    if (accepted) {
        manager->loaded = 1;
        result =
            ParamModelName_FromStore(manager->store.text, manager->store.length, modelName, modelNameSize);
    } else {
        result = PARAM_E_NOT_PARAMETER_API;
    }
    OSCriticalSection_Leave(lock);
    return result;
}

} // namespace

int32_t ParamManager_Connect(ParamManager* manager, char* modelName, uint32_t modelNameSize) {
    if (!ParamManager_IsValid(manager))
        return OS_E_WRONG_HANDLE;
    // "?" and the probe query (empty in practice), so that the device returns its whole cached list.
    char url[sizeof(kCachePath) + 1 + PARAM_QUERY_MAX];
    std::snprintf(url, sizeof(url), "%s?%s", kCachePath, manager->probeQuery);
    return Probe(manager, url, ProbeCheck::kHasCapability, modelName, modelNameSize);
}

int32_t ParamManager_ConnectByFirmwareVersion(ParamManager* manager, char* modelName,
                                              uint32_t modelNameSize) {
    char url[sizeof(kParamPath) + 64];
    std::snprintf(url, sizeof(url), "%s?system_info_firmwareversion", kParamPath);
    return Probe(manager, url, ProbeCheck::kNotEmpty, modelName, modelNameSize);
}

int32_t ParamManager_Load(ParamManager* manager) {
    if (!ParamManager_IsValid(manager))
        return OS_E_WRONG_HANDLE;
    OSCriticalSection* lock = manager->controller->lock;
    OSCriticalSection_Enter(lock);
    const bool loaded = manager->loaded != 0;
    OSCriticalSection_Leave(lock);
    if (!loaded)
        return PARAM_E_NOT_LOADED;
    int32_t result = ParamRequest_TakeSlot(manager);
    if (result != PARAM_OK)
        return result;
    // The store is emptied before the request; a failed load leaves it empty but loaded, so that a read then
    // reports a missing parameter rather than a store never loaded.
    OSCriticalSection_Enter(lock);
    ParamStore_Clear(&manager->store);
    DeviceHttpRequest request;
    result = ParamRequest_Build(&manager->info, &manager->proxy, kParamPath, 0, 0, &request);
    OSCriticalSection_Leave(lock);
    const ParamReplyTarget target{&manager->store, nullptr, 0, nullptr, nullptr};
    if (result == PARAM_OK)
        result = ParamRequest_Run(manager->controller->service, manager->owner, &request, &target, nullptr);
    ParamRequest_ReleaseSlot(manager);
    if (result == PARAM_OK) {
        OSCriticalSection_Enter(lock);
        ParamPending_Clear(&manager->pending);
        OSCriticalSection_Leave(lock);
    }
    return result;
}

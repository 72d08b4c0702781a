// Raw CGI commands of a connected manager.
#include "base/os_result.h"
#include "devctl/param/param_internal.h"
#include "devctl/param/param_request.h"
#include "devctl/param/param_result.h"

namespace {

int32_t RequireLoaded(ParamManager* manager) {
    OSCriticalSection_Enter(manager->controller->lock);
    const bool loaded = manager->loaded != 0;
    OSCriticalSection_Leave(manager->controller->lock);
    return loaded ? PARAM_OK : PARAM_E_NOT_LOADED;
}

// The manager keeps the rest of one reply at most: an older one is closed when a new command reads.
void DropContinuation(ParamManager* manager) {
    if (manager->continuation != nullptr)
        DeviceHttp_Release(&manager->continuation);
}

} // namespace

int32_t ParamManager_SendCommand(ParamManager* manager, const char* url, int post) {
    if (!ParamManager_IsValid(manager))
        return OS_E_WRONG_HANDLE;
    if (url == nullptr)
        return OS_E_BAD_ARGUMENT;
    const int32_t result = RequireLoaded(manager);
    if (result != PARAM_OK)
        return result;
    // The reply is read to its end and dropped, so that the connection ends after the device's CGI has.
    const ParamReplyTarget discard{};
    return ParamRequest_RunForManager(manager, url, post, &discard, nullptr);
}

int32_t ParamManager_SendCommandRead(ParamManager* manager, const char* url, int post, char* reply,
                                     uint32_t* inOutSize, void** continuation) {
    if (!ParamManager_IsValid(manager))
        return OS_E_WRONG_HANDLE;
    if (url == nullptr || reply == nullptr || inOutSize == nullptr || *inOutSize == 0)
        return OS_E_BAD_ARGUMENT;
    int32_t result = RequireLoaded(manager);
    if (result != PARAM_OK)
        return result;
    DropContinuation(manager);
    reply[0] = '\0';
    // The client writes the handle of a reply that fills the buffer into the manager itself, which outlives
    // every later read of that reply.
    DeviceHttpHandle** keep = continuation != nullptr ? &manager->continuation : nullptr;
    const ParamReplyTarget target{nullptr, reply, *inOutSize, keep, nullptr};
    uint32_t bytes = 0;
    result = ParamRequest_RunForManager(manager, url, post, &target, &bytes);
    *inOutSize = bytes;
    if (continuation != nullptr)
        *continuation = manager->continuation;
    return result;
}

int32_t ParamManager_ContinueRead(ParamManager* manager, void* continuation, char* reply,
                                  uint32_t* inOutSize) {
    if (!ParamManager_IsValid(manager))
        return OS_E_WRONG_HANDLE;
    if (reply == nullptr || inOutSize == nullptr || *inOutSize == 0)
        return OS_E_BAD_ARGUMENT;
    if (continuation == nullptr || continuation != manager->continuation)
        return OS_E_WRONG_HANDLE;
    int32_t result = ParamRequest_TakeSlot(manager);
    if (result != PARAM_OK)
        return result;
    reply[0] = '\0';
    const ParamReplyTarget target{nullptr, reply, *inOutSize, nullptr, manager->continuation};
    uint32_t bytes = 0;
    result = ParamRequest_Run(manager->controller->service, manager->owner, nullptr, &target, &bytes);
    ParamRequest_ReleaseSlot(manager);
    *inOutSize = bytes;
    return result;
}

/*
 * Builds device HTTP requests from a server record and an optional proxy, and runs them
 * synchronously. Start chooses how the reply is received. Run then waits on an event that the
 * completion callback sets from the service thread. Manager requests pass through TakeSlot and
 * ReleaseSlot, which count the requests in flight and signal the idle event that closing a manager
 * waits for. RunForManager builds the request under the controller lock and runs it outside that
 * lock.
 */
#include "devctl/param/param_request.h"

#include <cstring>

#include "base/os_result.h"
#include "devctl/param/param_result.h"

namespace {

// What a waiting caller learns from the completion callback, which runs on the service thread.
struct Completion {
    OSEvent* done;
    int32_t result;
    uint32_t bytes;
};

// The result and byte count are stored before the event is set, so the waiter reads them only
// after they are written.
void OnCompleted(void* userData, int32_t result, uint32_t bytes) {
    Completion* completion = static_cast<Completion*>(userData);
    completion->result = result;
    completion->bytes = bytes;
    OSEvent_Set(completion->done);
}

int32_t Start(AsyncService* service, void* owner, const DeviceHttpRequest* request,
              const ParamReplyTarget* target, Completion* completion) {
    // The order of choice is: a continuation to resume, then the manager's store, then discarding
    // the body when there is no buffer, and otherwise the caller's buffer with its keep flag.
    if (target->resume != nullptr)
        return DeviceHttp_ContinueRead(target->resume, target->buffer, target->size, OnCompleted, completion);
    if (target->store != nullptr)
        return DeviceHttp_StartIntoStore(service, owner, request, target->store, OnCompleted, completion);
    if (target->buffer == nullptr)
        return DeviceHttp_StartDiscardingBody(service, owner, request, OnCompleted, completion);
    return DeviceHttp_StartIntoBuffer(service, owner, request, target->buffer, target->size, OnCompleted,
                                      completion, target->keep);
}

// Copies text into a fixed field of the request record; every field is at least as large as its source.
void CopyField(char* field, size_t fieldSize, const char* text) {
    // The length is bounded by fieldSize - 1, so the text plus its terminator never exceeds the
    // field.
    const size_t length = strnlen(text, fieldSize - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

} // namespace

int32_t ParamRequest_Build(const ServerInfo* info, const ServerProxyRecord* proxy, const char* url, int post,
                           uint32_t timeoutMs, DeviceHttpRequest* request) {
    if (info == nullptr || url == nullptr || request == nullptr)
        return OS_E_BAD_ARGUMENT;
    // A URL over PARAM_URL_MAX characters is refused before the request record is touched.
    if (strnlen(url, PARAM_URL_MAX + 1) > PARAM_URL_MAX)
        return PARAM_E_URL_TOO_LONG;
    *request = DeviceHttpRequest{};
    const bool useProxy = proxy != nullptr && proxy->enable != 0;
    // An HTTP port of 0 in the record stands for the default port.
    const uint16_t port = static_cast<uint16_t>(info->httpPort != 0 ? info->httpPort : 80);
    int32_t result = DeviceHttp_SetupRequest(request, useProxy ? 1 : 0, useProxy ? proxy->host : "",
                                             useProxy ? proxy->port : 0, info->host, port);
    if (result != OS_OK)
        return result;
    result = DeviceHttp_SetUrl(request, url);
    if (result != OS_OK)
        return result;
    request->post = post ? 1 : 0;
    CopyField(request->user, sizeof(request->user), info->user);
    CopyField(request->password, sizeof(request->password), info->password);
    if (useProxy) {
        CopyField(request->proxyUser, sizeof(request->proxyUser), proxy->user);
        CopyField(request->proxyPassword, sizeof(request->proxyPassword), proxy->password);
    }
    // A zero time-out falls back to the server record's time-out, as every manager request passes
    // 0.
    request->receiveTimeoutMs = timeoutMs != 0 ? timeoutMs : info->timeoutMs;
    request->tunnelMode = info->tunnelOnly != 0 ? 1 : 0;
    return PARAM_OK;
}

int32_t ParamRequest_Run(AsyncService* service, void* owner, const DeviceHttpRequest* request,
                         const ParamReplyTarget* target, uint32_t* outBytes) {
    // The completion starts as OS_FAIL with 0 bytes, so a request that fails to start reports 0
    // bytes to outBytes.
    Completion completion{nullptr, OS_FAIL, 0};
    int32_t result = OSEvent_Initial(&completion.done, 0);
    if (result != OS_OK)
        return result;
    result = Start(service, owner, request, target, &completion);
    if (result == OS_OK) {
        // No time-out of our own: the request's receive time-out (or the service's release) ends it, and
        // its callback comes exactly once. A GUI thread waiting here keeps its windows repainted.
        AsyncService_WaitPumping(service, completion.done);
        result = completion.result;
    }
    OSEvent_Release(&completion.done);
    if (outBytes != nullptr)
        *outBytes = completion.bytes;
    return result;
}

int32_t ParamRequest_TakeSlot(ParamManager* manager) {
    OSCriticalSection* lock = manager->controller->lock;
    OSCriticalSection_Enter(lock);
    // At most PARAM_REQUEST_SLOTS requests run at once for each manager. A further caller is
    // refused at once rather than made to wait.
    const bool free = manager->requestsInFlight < PARAM_REQUEST_SLOTS;
    if (free)
        ++manager->requestsInFlight;
    OSCriticalSection_Leave(lock);
    return free ? PARAM_OK : PARAM_E_TOO_MANY_REQUESTS;
}

void ParamRequest_ReleaseSlot(ParamManager* manager) {
    OSCriticalSection* lock = manager->controller->lock;
    OSCriticalSection_Enter(lock);
    // Only the drop to zero sets the idle event, which wakes a close waiting in WaitUntilIdle.
    if (--manager->requestsInFlight == 0)
        OSEvent_Set(manager->idle);
    OSCriticalSection_Leave(lock);
}

int32_t ParamRequest_RunForManager(ParamManager* manager, const char* url, int post,
                                   const ParamReplyTarget* target, uint32_t* outBytes) {
    int32_t result = ParamRequest_TakeSlot(manager);
    if (result != PARAM_OK)
        return result;
    DeviceHttpRequest request;
    // The build runs under the lock because info and proxy are replaced under the same lock. The
    // run happens after the lock is left, so the lock is not held through the network wait.
    OSCriticalSection_Enter(manager->controller->lock);
    result = ParamRequest_Build(&manager->info, &manager->proxy, url, post, 0, &request);
    OSCriticalSection_Leave(manager->controller->lock);
    if (result == PARAM_OK)
        result = ParamRequest_Run(manager->controller->service, manager->owner, &request, target, outBytes);
    ParamRequest_ReleaseSlot(manager);
    return result;
}

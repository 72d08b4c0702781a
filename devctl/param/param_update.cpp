// Sending the pending changes to the device.
#include <cstring>

#include "base/os_result.h"
#include "devctl/param/param_internal.h"
#include "devctl/param/param_request.h"
#include "devctl/param/param_result.h"

namespace {

const char kSetPath[] = "/cgi-bin/admin/setparam.cgi";

} // namespace

int32_t ParamManager_Update(ParamManager* manager) {
    if (!ParamManager_IsValid(manager))
        return OS_E_WRONG_HANDLE;
    OSCriticalSection* lock = manager->controller->lock;
    // The request record holds a query of at most 1024 characters, but the pending query may hold 4096:
    // sent as one request, a long update could not go out and its changes would be lost. So the changes go
    // in as many POSTs as they need, whole items each, and the reset rides on the last one, sent only after
    // every earlier one succeeded. Each request removes an item at least (the set-time limit on an item's
    // length sees to that), so the pending query's length bounds the number of requests.
    for (uint32_t sent = 0; sent <= PARAM_PENDING_MAX; ++sent) {
        char url[sizeof(kSetPath) + PARAM_QUERY_MAX];
        const size_t pathLength = sizeof(kSetPath) - 1;
        std::memcpy(url, kSetPath, pathLength);
        uint32_t itemsLength = 0;
        int last = 0;
        OSCriticalSection_Enter(lock);
        int32_t result = ParamPending_NextQuery(&manager->pending, url + pathLength, sizeof(url) - pathLength,
                                                &itemsLength, &last);
        OSCriticalSection_Leave(lock);
        if (result != PARAM_OK)
            return result;
        // The device echoes every item it took; that echo is read to its end and dropped, so that the
        // connection ends after the device has finished with the request.
        const ParamReplyTarget discard{};
        result = ParamRequest_RunForManager(manager, url, 1, &discard, nullptr);
        if (result != PARAM_OK)
            return result;
        OSCriticalSection_Enter(lock);
        ParamPending_RemoveSent(&manager->pending, url + pathLength + 1, itemsLength);
        OSCriticalSection_Leave(lock);
        if (last)
            return PARAM_OK;
    }
    return OS_E_BAD_ARGUMENT;
}

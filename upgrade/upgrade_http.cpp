/*
 * Implements the upgrade library's HTTP transport synchronously on top of the asynchronous device
 * HTTP client. It builds a request from the connect settings and starts it into the caller's
 * buffer. It then blocks on a Completion until OnDone, which may run on the service's thread,
 * records the result and the byte count.
 */
#include "upgrade/upgrade_http.h"

#include <condition_variable>
#include <cstring>
#include <mutex>

#include "devctl/http/device_http.h"

namespace {

// Shared by the waiting caller and OnDone. The finished flag covers spurious wakeups and a
// callback that fires before the wait has begun.
struct Completion {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int32_t result = 0;
    uint32_t bytes = 0;
};

void OnDone(void* userData, int32_t result, uint32_t bytesReceived) {
    auto* completion = static_cast<Completion*>(userData);
    // The fields are set under the mutex, so the waiter reads them consistently once it is woken.
    const std::lock_guard<std::mutex> hold(completion->mutex);
    completion->result = result;
    completion->bytes = bytesReceived;
    completion->finished = true;
    completion->done.notify_one();
}

} // namespace

int32_t UpgradeHttp_DeviceTransport(void* transportContext, const UpgradeConnectSettings* device,
                                    const char* url, uint32_t timeoutMs, char* reply, uint32_t* inOutSize) {
    auto* service = static_cast<AsyncService*>(transportContext);
    // A port above 65535 would not survive the 16-bit cast below, so it is rejected here.
    if (!service || !device || !url || !reply || !inOutSize || *inOutSize == 0 || device->httpPort > 65535)
        return UPGRADE_E_BAD_ARGUMENT;
    DeviceHttpRequest request{};
    int32_t result = DeviceHttp_SetupRequest(&request, 0, nullptr, 0, device->address,
                                             static_cast<uint16_t>(device->httpPort));
    if (result == 0)
        result = DeviceHttp_SetUrl(&request, url);
    if (result != 0)
        return result;
    // Copying size-1 bytes into a zero-initialised request keeps the last byte NUL, even for an
    // over-long user name or password.
    std::strncpy(request.user, device->user, sizeof(request.user) - 1);
    std::strncpy(request.password, device->password, sizeof(request.password) - 1);
    request.receiveTimeoutMs = timeoutMs;

    Completion completion;
    DeviceHttpHandle* handle = nullptr;
    // completion is passed as the callback's user data. It lives in this frame, and the wait below
    // keeps it alive until OnDone has run.
    result = DeviceHttp_StartIntoBuffer(service, &completion, &request, reply, *inOutSize, OnDone, &completion,
                                        &handle);
    if (result != 0)
        return result;
    {
        std::unique_lock<std::mutex> hold(completion.mutex);
        // There is no timeout here: the wait ends only when the client calls OnDone.
        completion.done.wait(hold, [&] { return completion.finished; });
    }
    if (handle)
        DeviceHttp_Release(&handle);
    // A body larger than the buffer is reported as a failure, not as partial data.
    if (completion.result == DEVICE_HTTP_MORE_DATA)
        return DEVICE_HTTP_E_REPLY_TOO_LARGE;
    // The caller's size is updated only on success.
    if (completion.result == 0)
        *inOutSize = completion.bytes;
    return completion.result;
}

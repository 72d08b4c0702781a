// The public entry points: each copies the request into a new context and hands it to the service thread.
#include <string.h>

#include "devctl/http/http_request_context.h"
#include "devctl/http/http_request_text.h"
#include "devctl/porting/os_memory.h"

namespace {

int32_t StartOnServiceThread(AsyncService* service, void* data, uint32_t value) {
    return HttpRequest_Start(static_cast<DeviceHttpHandle*>(data));
}

int32_t ContinueOnServiceThread(AsyncService* service, void* data, uint32_t value) {
    return HttpRequest_ContinueBody(static_cast<DeviceHttpHandle*>(data));
}

int32_t CloseOnServiceThread(AsyncService* service, void* data, uint32_t value) {
    HttpRequest_Close(static_cast<DeviceHttpHandle*>(data));
    return OS_OK;
}

// A new context for the request, or NULL in *outContext with the reason returned. Texts with a line break
// are refused here, before anything is sent.
int32_t MakeContext(AsyncService* service, void* owner, const DeviceHttpRequest* request,
                    DeviceHttpCallback callback, void* userData, DeviceHttpHandle** outContext) {
    *outContext = nullptr;
    if (service == nullptr || request == nullptr || callback == nullptr)
        return OS_E_BAD_ARGUMENT;
    const int32_t checked = HttpRequestText_Check(request);
    if (checked != OS_OK)
        return checked;
    void* block = nullptr;
    const int32_t result = OSMemory_Alloc(sizeof(DeviceHttpHandle), &block);
    if (result != OS_OK)
        return result;
    DeviceHttpHandle* c = static_cast<DeviceHttpHandle*>(block);
    c->service = service;
    c->owner = owner;
    c->request = *request;
    c->callback = callback;
    c->userData = userData;
    *outContext = c;
    return OS_OK;
}

// Runs the request on the service thread. Once that has started it, the context belongs to the service
// thread and is not touched here again.
int32_t Launch(DeviceHttpHandle* c) {
    const int32_t result = AsyncService_Call(c->service, StartOnServiceThread, c, 0, 0);
    if (result != OS_OK) {
        void* block = c;
        OSMemory_Free(&block);
    }
    return result;
}

} // namespace

int32_t DeviceHttp_StartIntoStore(AsyncService* service, void* owner, const DeviceHttpRequest* request,
                                  DeviceHttpStore* store, DeviceHttpCallback callback, void* userData) {
    if (store == nullptr)
        return OS_E_BAD_ARGUMENT;
    DeviceHttpHandle* c = nullptr;
    const int32_t result = MakeContext(service, owner, request, callback, userData, &c);
    if (result != OS_OK)
        return result;
    c->sink = HTTP_SINK_STORE;
    c->store = store;
    return Launch(c);
}

int32_t DeviceHttp_StartIntoBuffer(AsyncService* service, void* owner, const DeviceHttpRequest* request,
                                   char* buffer, uint32_t size, DeviceHttpCallback callback, void* userData,
                                   DeviceHttpHandle** outHandle) {
    // One byte is kept for the NUL, so a buffer needs room for at least one byte of body besides.
    if (buffer == nullptr || size < 2)
        return OS_E_BAD_ARGUMENT;
    DeviceHttpHandle* c = nullptr;
    const int32_t result = MakeContext(service, owner, request, callback, userData, &c);
    if (result != OS_OK)
        return result;
    buffer[0] = '\0';
    c->sink = HTTP_SINK_BUFFER;
    c->buffer = buffer;
    c->bufferSize = size;
    c->outHandle = outHandle;
    if (outHandle != nullptr)
        *outHandle = nullptr;
    return Launch(c);
}

int32_t DeviceHttp_StartDiscardingBody(AsyncService* service, void* owner, const DeviceHttpRequest* request,
                                       DeviceHttpCallback callback, void* userData) {
    DeviceHttpHandle* c = nullptr;
    const int32_t result = MakeContext(service, owner, request, callback, userData, &c);
    if (result != OS_OK)
        return result;
    c->sink = HTTP_SINK_DISCARD;
    return Launch(c);
}

int32_t DeviceHttp_ContinueRead(DeviceHttpHandle* handle, char* buffer, uint32_t size,
                                DeviceHttpCallback callback, void* userData) {
    if (handle == nullptr)
        return OS_E_WRONG_HANDLE;
    if (buffer == nullptr || size < 2 || callback == nullptr)
        return OS_E_BAD_ARGUMENT;
    // The handle is idle in the caller's hands until the call below starts the read on the service thread.
    buffer[0] = '\0';
    handle->buffer = buffer;
    handle->bufferSize = size;
    handle->callback = callback;
    handle->userData = userData;
    return AsyncService_Call(handle->service, ContinueOnServiceThread, handle, 0, 0);
}

int32_t DeviceHttp_StartHeaderOnly(AsyncService* service, void* owner, const DeviceHttpRequest* request,
                                   char* header, uint32_t headerSize, DeviceHttpCallback callback,
                                   void* userData, DeviceHttpHandle** outHandle) {
    if (header == nullptr || headerSize == 0 || outHandle == nullptr)
        return OS_E_BAD_ARGUMENT;
    DeviceHttpHandle* c = nullptr;
    const int32_t result = MakeContext(service, owner, request, callback, userData, &c);
    if (result != OS_OK)
        return result;
    header[0] = '\0';
    c->sink = HTTP_SINK_HEADER;
    c->buffer = header;
    c->bufferSize = headerSize;
    c->outHandle = outHandle;
    *outHandle = nullptr;
    return Launch(c);
}

AsyncConnection* DeviceHttp_Connection(DeviceHttpHandle* handle) {
    return handle != nullptr ? handle->connection : nullptr;
}

int32_t DeviceHttp_Release(DeviceHttpHandle** handle) {
    if (handle == nullptr)
        return OS_E_BAD_ARGUMENT;
    DeviceHttpHandle* c = *handle;
    if (c == nullptr)
        return OS_OK;
    *handle = nullptr;
    // A service already being released has closed every connection itself; only the context is left.
    AsyncService_Call(c->service, CloseOnServiceThread, c, 0, 0);
    void* block = c;
    OSMemory_Free(&block);
    return OS_OK;
}

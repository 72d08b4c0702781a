// The blocking forms: start an operation and wait for its completion on an event that its callback sets.
#include <functional>

#include "devctl/porting/os_sync.h"
#include "ftp/ftp_client.h"
#include "ftp/ftp_session.h"

namespace {

struct Completion {
    OSEvent* done = nullptr;
    int32_t status = OS_OK;
    uint32_t value = 0;
};

// Runs on the service thread: records and signals, nothing more.
void OnCompleted(void* context, int32_t status, uint32_t value) {
    Completion* completion = static_cast<Completion*>(context);
    completion->status = status;
    completion->value = value;
    OSEvent_Set(completion->done);
}

// A started operation always completes, within the session's time-outs, so the wait needs no limit of its
// own (and one would leave the callback writing into a record already gone).
int32_t StartAndWait(AsyncService* service, uint32_t* outValue,
                     const std::function<int32_t(FtpCallback, void*)>& start) {
    if (outValue != nullptr)
        *outValue = 0;
    Completion completion;
    if (OSEvent_Initial(&completion.done, 0) != OS_OK)
        return OS_E_OUT_OF_MEMORY;
    const int32_t started = start(OnCompleted, &completion);
    if (started == OS_OK)
        AsyncService_WaitPumping(service, completion.done);
    else
        completion.status = started;
    OSEvent_Release(&completion.done);
    if (outValue != nullptr)
        *outValue = completion.value;
    return completion.status;
}

} // namespace

int32_t FtpClient_ConnectWait(AsyncService* service, const FtpServerSettings* settings,
                              FtpSession** outSession, uint32_t* outValue) {
    return StartAndWait(service, outValue, [&](FtpCallback callback, void* context) {
        return FtpClient_Connect(service, callback, context, settings, outSession);
    });
}

int32_t FtpClient_CommandWait(uint32_t code, FtpSession* session, const FtpRequest* request,
                              uint32_t* outValue) {
    if (session == nullptr)
        return OS_E_WRONG_HANDLE;
    return StartAndWait(session->service, outValue, [&](FtpCallback callback, void* context) {
        return FtpClient_Command(code, session, callback, context, request);
    });
}

int32_t FtpClient_TransferWait(uint32_t code, FtpSession* session, const FtpRequest* request, char* buffer,
                               uint32_t bufferSize, uint32_t* outValue) {
    if (session == nullptr)
        return OS_E_WRONG_HANDLE;
    return StartAndWait(session->service, outValue, [&](FtpCallback callback, void* context) {
        return FtpClient_Transfer(code, session, callback, context, request, buffer, bufferSize);
    });
}

int32_t FtpClient_RemoveFolderWait(FtpSession* session, const FtpRequest* request, uint32_t* outValue) {
    if (session == nullptr)
        return OS_E_WRONG_HANDLE;
    return StartAndWait(session->service, outValue, [&](FtpCallback callback, void* context) {
        return FtpClient_RemoveFolder(session, callback, context, request);
    });
}

// The public entry points: each checks what it was given on the caller's thread, so a bad argument is
// refused before anything is sent, then starts the operation on the service thread.
#include "ftp/ftp_client.h"

#include <string.h>

#include <string>

#include "devctl/porting/os_socket.h"
#include "ftp/ftp_command_line.h"
#include "ftp/ftp_operations.h"

namespace {

// Which start routine StartOnServiceThread runs; Connect is the only operation that may come
// without a request.
enum class Operation { Connect, Command, Transfer, RemoveFolder };

// Everything one start needs, gathered on the caller's thread and read on the service thread;
// buffer and bufferSize are non-zero only for LIST.
struct StartCall {
    Operation operation;
    FtpSession* session;
    uint32_t code;
    const FtpRequest* request;
    char* buffer;
    uint32_t bufferSize;
    FtpCallback callback;
    void* context;
};

// Runs on the service thread. It refuses a second operation while one is busy and creates the
// control and data connections on first use. A failure there returns before busy is set. Otherwise
// it copies the call into the session and starts the operation, and its return becomes the start
// call's result.
int32_t StartOnServiceThread(AsyncService* service, void* data, uint32_t value) {
    const StartCall& call = *static_cast<const StartCall*>(data);
    FtpSession* s = call.session;
    if (s->busy)
        return OS_E_BAD_ARGUMENT; // one operation at a time
    if (s->control == nullptr) {
        const int32_t created = AsyncConnection_Create(service, s, &s->control);
        if (created != OS_OK)
            return created;
    }
    if (s->data == nullptr) {
        const int32_t created = AsyncConnection_Create(service, s, &s->data);
        if (created != OS_OK)
            return created;
    }
    s->busy = true;
    s->callback = call.callback;
    s->context = call.context;
    // The request block is copied into the session; a Connect, which has none, gets an all-zero
    // request.
    s->request = call.request != nullptr ? *call.request : FtpRequest{};
    s->listing = call.buffer;
    s->listingSize = call.bufferSize;
    switch (call.operation) {
    case Operation::Connect:
        FtpLogin_Start(s);
        break;
    case Operation::Command:
        FtpCommand_Start(s, call.code);
        break;
    case Operation::Transfer:
        FtpTransfer_Start(s, call.code, FtpSession_Complete);
        break;
    case Operation::RemoveFolder:
        FtpRemoveFolder_Start(s);
        break;
    }
    return OS_OK;
}

// Checks the handle and arguments on the caller's thread before handing the call to the service
// thread.
int32_t Start(const StartCall& call) {
    if (call.session == nullptr)
        return OS_E_WRONG_HANDLE;
    // Every operation but Connect builds its command line from the request, so it needs one.
    if (call.callback == nullptr || (call.operation != Operation::Connect && call.request == nullptr))
        return OS_E_BAD_ARGUMENT;
    return AsyncService_Call(call.session->service, StartOnServiceThread, const_cast<StartCall*>(&call), 0, 0);
}

int32_t ReleaseOnServiceThread(AsyncService* service, void* data, uint32_t value) {
    FtpSession* s = static_cast<FtpSession*>(data);
    // An operation still waiting on either connection completes here with OS_E_SHUTTING_DOWN.
    AsyncConnection_Release(&s->data);
    AsyncConnection_Release(&s->control);
    return OS_OK;
}

// The NUL is looked for within FTP_HOST_SIZE first, so strchr and the address check never read
// past the field. Text without a dot is refused even if the address check would accept it.
bool IsIPv4Text(const char* host) {
    return memchr(host, '\0', FTP_HOST_SIZE) != nullptr && strchr(host, '.') != nullptr &&
           OSSocket_IsAddressText(host);
}

// User, password and account each go into a login line, so each must end inside its field and hold
// no CR or LF.
int32_t CheckSettings(const FtpServerSettings* settings) {
    const bool safe = IsIPv4Text(settings->host) &&
                      FtpCommandLine_IsSafeText(settings->user, sizeof settings->user) &&
                      FtpCommandLine_IsSafeText(settings->password, sizeof settings->password) &&
                      FtpCommandLine_IsSafeText(settings->account, sizeof settings->account);
    return safe ? OS_OK : FTP_E_BAD_ARGUMENT;
}

} // namespace

int32_t FtpClient_Connect(AsyncService* service, FtpCallback callback, void* context,
                          const FtpServerSettings* settings, FtpSession** outSession) {
    // outSession is cleared before the other checks, so every failure leaves the caller with
    // nullptr.
    if (outSession == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outSession = nullptr;
    if (service == nullptr || settings == nullptr)
        return OS_E_BAD_ARGUMENT;
    const int32_t checked = CheckSettings(settings);
    if (checked != OS_OK)
        return checked;
    FtpSession* s = new FtpSession;
    s->service = service;
    s->settings = *settings;
    // A time-out of 0 becomes FTP_DEFAULT_TIMEOUT_MS, 30000.
    s->timeoutMs = settings->timeoutMs != 0 ? settings->timeoutMs : FTP_DEFAULT_TIMEOUT_MS;
    const int32_t started = Start({Operation::Connect, s, 0, nullptr, nullptr, 0, callback, context});
    if (started != OS_OK) {
        // A start that failed releases the new session here, so the caller has nothing to release.
        FtpClient_Release(&s);
        return started;
    }
    *outSession = s;
    return OS_OK;
}

int32_t FtpClient_Command(uint32_t code, FtpSession* session, FtpCallback callback, void* context,
                          const FtpRequest* request) {
    // The line is composed only to check the request on the caller's thread; FtpCommand_Start
    // composes it again. A null request skips this and is refused by Start.
    std::string line;
    if (request != nullptr &&
        (FtpCommandLine_IsTransfer(code) || FtpCommandLine_ForCode(code, request, &line) != OS_OK))
        return FTP_E_BAD_ARGUMENT;
    return Start({Operation::Command, session, code, request, nullptr, 0, callback, context});
}

int32_t FtpClient_Transfer(uint32_t code, FtpSession* session, FtpCallback callback, void* context,
                           const FtpRequest* request, char* buffer, uint32_t bufferSize) {
    std::string line;
    // The same check for transfers: here the code must be LIST, RETR or STOR.
    if (request != nullptr &&
        (!FtpCommandLine_IsTransfer(code) || FtpCommandLine_ForCode(code, request, &line) != OS_OK))
        return FTP_E_BAD_ARGUMENT;
    const bool listing = code == FTP_CMD_LIST;
    // Only LIST writes into the buffer; for RETR and STOR any buffer given is replaced by nullptr
    // and size 0.
    if (listing && (buffer == nullptr || bufferSize == 0))
        return FTP_E_BAD_ARGUMENT;
    return Start({Operation::Transfer, session, code, request, listing ? buffer : nullptr,
                  listing ? bufferSize : 0, callback, context});
}

int32_t FtpClient_RemoveFolder(FtpSession* session, FtpCallback callback, void* context,
                               const FtpRequest* request) {
    if (request != nullptr && FtpRemoveFolder_Check(request) != OS_OK)
        return FTP_E_BAD_ARGUMENT;
    return Start({Operation::RemoveFolder, session, 0, request, nullptr, 0, callback, context});
}

int32_t FtpClient_GetCurrentFolder(FtpSession* session, char* folder, uint32_t size) {
    if (session == nullptr)
        return OS_E_WRONG_HANDLE;
    // The folder is read on the caller's thread. length >= size refuses a buffer without room for
    // the NUL: a 5-character folder needs size 6.
    const size_t length = strlen(session->currentFolder);
    if (folder == nullptr || length >= size)
        return OS_E_BAD_ARGUMENT;
    memcpy(folder, session->currentFolder, length + 1);
    return OS_OK;
}

int32_t FtpClient_Release(FtpSession** session) {
    if (session == nullptr)
        return OS_E_BAD_ARGUMENT;
    FtpSession* s = *session;
    *session = nullptr;
    // Releasing a null session returns OS_OK.
    if (s == nullptr)
        return OS_OK;
    // The connections exist only once a start has reached the service thread. Releasing them
    // completes any running operation before the session is freed.
    if (s->control != nullptr || s->data != nullptr)
        AsyncService_Call(s->service, ReleaseOnServiceThread, s, 0, 0);
    // The settings hold the password.
    memset(&s->settings, 0, sizeof s->settings);
    delete s;
    return OS_OK;
}

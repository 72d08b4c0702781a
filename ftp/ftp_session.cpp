// The steps of every operation on the service thread: control lines and their replies, the data connection,
// and the end of an operation.
#include "ftp/ftp_session.h"

#include <string.h>

#include "devctl/porting/os_time.h"
#include "devctl/porting/os_trace.h"
#include "ftp/ftp_operations.h"

namespace {

FtpSession* SessionOf(AsyncOperation* operation) {
    return static_cast<FtpSession*>(operation->userData);
}

// Every wait's completion: hand the result to the stored step.
void OnWaitEnded(AsyncOperation* operation) {
    FtpSession* s = SessionOf(operation);
    s->step(s, operation->result);
}

// The verb of the operation's last control line: what a trace may say about it. Arguments stay out, since
// PASS carries the password.
std::string LastVerb(const FtpSession* s) {
    if (s->lineOut.empty())
        return "none";
    return s->lineOut.substr(0, s->lineOut.find_first_of(" \r"));
}

void PumpReply(FtpSession* s);

void OnReplyBytes(FtpSession* s, int32_t result) {
    if (result != OS_OK) {
        s->afterReply(s, result);
        return;
    }
    FtpReply_Added(&s->reader, s->controlOperation.bytes);
    PumpReply(s);
}

// Takes the next code line from what has arrived, or reads more within what is left of the reply's time.
void PumpReply(FtpSession* s) {
    switch (FtpReply_Take(&s->reader, &s->reply)) {
    case FTP_REPLY_CODE:
        s->afterReply(s, OS_OK);
        return;
    case FTP_REPLY_TOO_LONG:
        s->afterReply(s, FTP_E_LIMIT);
        return;
    case FTP_REPLY_MORE:
        break;
    }
    uint32_t now = 0;
    OSTime_GetTickCount(&now);
    const uint32_t elapsed = now - s->replyStartMs; // unsigned: right across the tick count's wrap
    if (elapsed >= s->timeoutMs) {
        s->afterReply(s, OS_E_TIMEOUT);
        return;
    }
    uint32_t room = 0;
    char* into = FtpReply_Room(&s->reader, &room);
    s->step = OnReplyBytes;
    s->controlOperation.timeoutMs = s->timeoutMs - elapsed;
    const int32_t started = AsyncConnection_Recv(s->control, &s->controlOperation, OnWaitEnded, s, room,
                                                 reinterpret_cast<uint8_t*>(into), 1);
    if (started != OS_OK)
        s->afterReply(s, started);
}

void OnLineSent(FtpSession* s, int32_t result) {
    if (result != OS_OK) {
        s->afterReply(s, result);
        return;
    }
    FtpSession_ReadReply(s, s->afterReply);
}

} // namespace

void FtpSession_Complete(FtpSession* s, int32_t status, uint32_t value) {
    const bool fileWritten = FtpSession_EndTransfer(s);
    if (status == OS_OK && !fileWritten)
        status = FTP_E_LOCAL_FILE;
    FtpRemoveWalk_Free(&s->walk);
    s->listing = nullptr; // the caller's buffer, or the walk's
    s->listingSize = 0;
    if (status != OS_OK)
        OSTrace("[FtpClient] %s (reply %u, last command %s)\r\n", FtpResult_Text(status),
                static_cast<unsigned>(value), LastVerb(s).c_str());
    s->busy = false;
    s->lineOut.clear();
    s->callback(s->context, status, value);
}

bool FtpSession_Failed(FtpSession* s, int32_t result) {
    if (result == OS_OK)
        return false;
    FtpSession_Complete(s, result, 0);
    return true;
}

bool FtpSession_Refused(FtpSession* s, int32_t failure) {
    if (FtpSession_ReplyClass(s) == 2)
        return false;
    FtpSession_Complete(s, failure, s->reply.code);
    return true;
}

uint32_t FtpSession_ReplyClass(const FtpSession* s) {
    return s->reply.code / 100;
}

void FtpSession_OpenControl(FtpSession* s, FtpStep next) {
    s->step = next;
    const int32_t started = AsyncConnection_Open(s->control, &s->controlOperation, s->settings.host,
                                                 s->settings.port, OnWaitEnded, s, s->timeoutMs);
    if (started != OS_OK)
        next(s, started);
}

void FtpSession_ReadReply(FtpSession* s, FtpStep next) {
    s->afterReply = next;
    OSTime_GetTickCount(&s->replyStartMs);
    PumpReply(s);
}

void FtpSession_ReadMore(FtpSession* s, FtpStep next) {
    s->afterReply = next;
    PumpReply(s);
}

void FtpSession_Exchange(FtpSession* s, const std::string& line, FtpStep next) {
    s->lineOut = line;
    s->afterReply = next;
    s->step = OnLineSent;
    s->controlOperation.timeoutMs = s->timeoutMs;
    const int32_t started =
        AsyncConnection_Send(s->control, &s->controlOperation, OnWaitEnded, s,
                             static_cast<uint32_t>(s->lineOut.size()),
                             reinterpret_cast<const uint8_t*>(s->lineOut.data()));
    if (started != OS_OK)
        next(s, started);
}

void FtpSession_OpenData(FtpSession* s, uint16_t port, FtpStep next) {
    s->step = next;
    // The control connection's peer: the host the session connected to, which is an address text.
    const int32_t started =
        AsyncConnection_Open(s->data, &s->dataOperation, s->settings.host, port, OnWaitEnded, s, s->timeoutMs);
    if (started != OS_OK)
        next(s, started);
}

void FtpSession_ReceiveData(FtpSession* s, FtpStep next) {
    s->step = next;
    s->dataOperation.timeoutMs = s->timeoutMs;
    const int32_t started =
        AsyncConnection_Recv(s->data, &s->dataOperation, OnWaitEnded, s, sizeof s->piece, s->piece, 1);
    if (started != OS_OK)
        next(s, started);
}

void FtpSession_SendData(FtpSession* s, uint32_t length, FtpStep next) {
    s->step = next;
    s->dataOperation.timeoutMs = s->timeoutMs;
    const int32_t started = AsyncConnection_Send(s->data, &s->dataOperation, OnWaitEnded, s, length, s->storChunk);
    if (started != OS_OK)
        next(s, started);
}

bool FtpSession_EndTransfer(FtpSession* s) {
    if (s->data != nullptr)
        AsyncConnection_Close(s->data);
    bool written = true;
    if (s->file != nullptr) {
        written = fclose(s->file) == 0;
        s->file = nullptr;
    }
    return written;
}

// One transfer, always passive: TYPE, PASV, the data connection to the control connection's peer at the
// port the reply names, the transfer command, the data in pieces, and the final reply.
#include <string.h>

#include <string>

#include "ftp/ftp_command_line.h"
#include "ftp/ftp_operations.h"
#include "ftp/ftp_passive.h"

namespace {

void Done(FtpSession* s, int32_t status, uint32_t value) {
    s->transferDone(s, status, value);
}

// Ends the transfer with a failure; true then.
bool Failed(FtpSession* s, int32_t result) {
    if (result == OS_OK)
        return false;
    Done(s, result, 0);
    return true;
}

void OnFinalReply(FtpSession* s, int32_t result) {
    if (Failed(s, result))
        return;
    if (FtpSession_ReplyClass(s) != 2) {
        Done(s, FTP_E_TRANSFER, s->reply.code);
        return;
    }
    Done(s, OS_OK, s->moved);
}

// The data has moved: close the data connection (which ends a STOR's file for the server) and read the
// final reply.
void FinishData(FtpSession* s) {
    if (!FtpSession_EndTransfer(s)) {
        Done(s, FTP_E_LOCAL_FILE, 0);
        return;
    }
    if (s->code == FTP_CMD_STOR && s->request.progress != nullptr)
        s->request.progress(s->request.progressContext, 0, s->moved);
    FtpSession_ReadReply(s, OnFinalReply);
}

// Where a piece of LIST or RETR data goes.
int32_t Keep(FtpSession* s, uint32_t count) {
    if (s->code == FTP_CMD_RETR)
        return fwrite(s->piece, 1, count, s->file) == count ? OS_OK : FTP_E_LOCAL_FILE;
    if (count >= s->listingSize - s->listingLength)
        return FTP_E_LIMIT;
    memcpy(s->listing + s->listingLength, s->piece, count);
    s->listingLength += count;
    s->listing[s->listingLength] = '\0';
    return OS_OK;
}

void OnDataIn(FtpSession* s, int32_t result) {
    const bool ended = result == OS_E_PEER_CLOSED;
    if (!ended && Failed(s, result))
        return;
    const uint32_t count = s->dataOperation.bytes;
    if (Failed(s, Keep(s, count)))
        return;
    s->moved += count;
    if (ended)
        FinishData(s);
    else
        FtpSession_ReceiveData(s, OnDataIn);
}

void SendNextPiece(FtpSession* s);

// The chunk went out whole: one progress call per piece of it, as if each had been sent alone.
void OnPieceSent(FtpSession* s, int32_t result) {
    if (Failed(s, result))
        return;
    const uint32_t count = s->dataOperation.bytes;
    s->moved += count;
    for (uint32_t reported = 0; s->request.progress != nullptr && reported < count; reported += FTP_PIECE_SIZE) {
        const uint32_t piece = count - reported < FTP_PIECE_SIZE ? count - reported : FTP_PIECE_SIZE;
        s->request.progress(s->request.progressContext, -1, piece);
    }
    SendNextPiece(s);
}

void SendNextPiece(FtpSession* s) {
    const size_t count = fread(s->storChunk, 1, sizeof s->storChunk, s->file);
    if (count > 0)
        FtpSession_SendData(s, static_cast<uint32_t>(count), OnPieceSent);
    else if (ferror(s->file))
        Done(s, FTP_E_LOCAL_FILE, 0);
    else
        FinishData(s);
}

void OnTransferReply(FtpSession* s, int32_t result) {
    if (Failed(s, result))
        return;
    switch (FtpSession_ReplyClass(s)) {
    case 1: // the data follows; a final reply already sent with this one waits in the reader
        if (s->code == FTP_CMD_STOR)
            SendNextPiece(s);
        else
            FtpSession_ReceiveData(s, OnDataIn);
        return;
    case 2: // nothing to move
        Done(s, FtpSession_EndTransfer(s) ? OS_OK : FTP_E_LOCAL_FILE, 0);
        return;
    default:
        Done(s, FTP_E_TRANSFER, s->reply.code);
    }
}

void OnDataOpen(FtpSession* s, int32_t result) {
    if (Failed(s, result))
        return;
    std::string line;
    if (Failed(s, FtpCommandLine_ForCode(s->code, &s->request, &line)))
        return;
    FtpSession_Exchange(s, line, OnTransferReply);
}

void OnPassive(FtpSession* s, int32_t result) {
    if (Failed(s, result))
        return;
    if (FtpSession_ReplyClass(s) != 2) {
        Done(s, FTP_E_COMMAND, s->reply.code);
        return;
    }
    uint16_t port = 0;
    if (Failed(s, FtpPassive_Port(s->reply.text, &port)))
        return;
    FtpSession_OpenData(s, port, OnDataOpen);
}

void OnType(FtpSession* s, int32_t result) {
    if (Failed(s, result))
        return;
    if (FtpSession_ReplyClass(s) != 2) {
        Done(s, FTP_E_COMMAND, s->reply.code);
        return;
    }
    FtpSession_Exchange(s, "PASV\r\n", OnPassive);
}

} // namespace

void FtpTransfer_Start(FtpSession* s, uint32_t code, FtpDone done) {
    s->code = code;
    s->transferDone = done;
    s->moved = 0;
    s->listingLength = 0;
    if (s->listing != nullptr)
        s->listing[0] = '\0';
    if (code == FTP_CMD_RETR || code == FTP_CMD_STOR) {
        s->file = fopen(s->request.path, code == FTP_CMD_RETR ? "wb" : "rb");
        if (s->file == nullptr) {
            Done(s, FTP_E_LOCAL_FILE, 0);
            return;
        }
    }
    FtpSession_Exchange(s, code == FTP_CMD_LIST ? "TYPE A\r\n" : "TYPE I\r\n", OnType);
}

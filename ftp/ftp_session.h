// The session behind FtpClient_: its connections, the operation in flight, and the steps every operation is
// made of (send a control line and read its reply, open and use the data connection). Everything here runs
// on the service thread; each wait stores the step that continues when it ends, and a session has one wait
// pending at a time.
#ifndef SETROVA_FTP_SESSION_H
#define SETROVA_FTP_SESSION_H

#include <stdint.h>
#include <stdio.h>

#include <string>

#include "ftp/ftp_client.h"
#include "ftp/ftp_reply.h"

struct FtpRemoveWalk; // ftp/ftp_remove_folder.cpp

// Continues an operation after a wait: result 0, or the wait's failure (the reply is in session->reply).
typedef void (*FtpStep)(FtpSession* session, int32_t result);
// Ends a part of an operation (a transfer within a recursive remove, or the operation itself).
typedef void (*FtpDone)(FtpSession* session, int32_t status, uint32_t value);

struct FtpSession {
    AsyncService* service = nullptr;
    AsyncConnection* control = nullptr;
    AsyncConnection* data = nullptr;
    AsyncOperation controlOperation{};
    AsyncOperation dataOperation{};
    FtpServerSettings settings{}; // holds the password: never traced
    uint32_t timeoutMs = FTP_DEFAULT_TIMEOUT_MS;
    FtpReplyReader reader{};
    FtpReplyLine reply{};
    std::string lineOut; // the control line being sent
    char currentFolder[FTP_PATH_SIZE] = "";

    // The operation in flight.
    bool busy = false;
    FtpCallback callback = nullptr;
    void* context = nullptr;
    FtpRequest request{};
    uint32_t code = 0;            // its command code
    FtpStep step = nullptr;       // continues after the pending wait
    FtpStep afterReply = nullptr; // continues after a control line's reply
    uint32_t replyStartMs = 0;    // when reading the current reply began
    unsigned loginSent = 0;       // login lines sent so far (ftp/ftp_login.cpp)

    // The transfer in flight.
    FtpDone transferDone = nullptr;
    char* listing = nullptr; // LIST: NUL-terminated, listingSize bytes with the NUL
    uint32_t listingSize = 0;
    uint32_t listingLength = 0;
    FILE* file = nullptr; // RETR and STOR
    uint8_t piece[FTP_PIECE_SIZE];
    uint8_t storChunk[FTP_STOR_PIECES * FTP_PIECE_SIZE]; // STOR: the pieces being sent
    uint32_t moved = 0; // bytes listed, fetched or sent

    FtpRemoveWalk* walk = nullptr;
};

// Ends the operation: closes the data connection and the local file, traces a failure (the command's verb,
// never its argument), and calls the caller's callback. Nothing of the operation is used afterwards.
void FtpSession_Complete(FtpSession* session, int32_t status, uint32_t value);
// Completes the operation when result is a failure; true then.
bool FtpSession_Failed(FtpSession* session, int32_t result);
// Completes the operation with `failure` and the reply code unless the reply is 2xx; true then.
bool FtpSession_Refused(FtpSession* session, int32_t failure);
// The first digit of the current reply's code.
uint32_t FtpSession_ReplyClass(const FtpSession* session);

// Opens the control connection to the session's host and port.
void FtpSession_OpenControl(FtpSession* session, FtpStep next);
// Reads the next reply (bytes already read after the last reply come first), within one time-out.
void FtpSession_ReadReply(FtpSession* session, FtpStep next);
// Reads the reply after a 1xx one within the time that is left of it, so a server cannot stretch a
// greeting without end by sending preliminary replies.
void FtpSession_ReadMore(FtpSession* session, FtpStep next);
// Sends `line` (a complete control line) and reads its reply.
void FtpSession_Exchange(FtpSession* session, const std::string& line, FtpStep next);

// The data connection: to the control connection's peer at `port`.
void FtpSession_OpenData(FtpSession* session, uint16_t port, FtpStep next);
// Receives what arrives, up to one piece, into session->piece (dataOperation.bytes); OS_E_PEER_CLOSED at
// the end of the data.
void FtpSession_ReceiveData(FtpSession* session, FtpStep next);
// Sends `length` bytes of session->storChunk.
void FtpSession_SendData(FtpSession* session, uint32_t length, FtpStep next);
// Closes the data connection and the local file; false when the file's last bytes could not be written.
bool FtpSession_EndTransfer(FtpSession* session);

#endif

/* The FTP client of the firmware upgrade: a minimal RFC 959 client on the asynchronous socket service that
 * logs in to a device's FTP server, runs simple commands, lists folders, fetches and sends files (always in
 * passive mode) and removes folders recursively.
 *
 * A session is one control connection. Its operations run one at a time: each is started from any thread
 * with a completion callback, runs on the service thread and ends with exactly one call of the callback
 * there (status: 0 or a failure code; value: below). A start call that returns non-zero has started
 * nothing and no callback follows (a bad argument is refused there, before anything is sent). Callbacks only
 * record the status and signal the waiting thread; they never call back into the client. The FtpClient_...Wait
 * helpers start an operation and wait for its completion.
 *
 * Time-outs: every connect, send and receive gets the session's time-out (FtpServerSettings.timeoutMs,
 * FTP_DEFAULT_TIMEOUT_MS when 0) as an inactivity limit, and one whole reply on the control connection must
 * arrive within that time too, so a server that stops answering, or trickles a reply byte by byte, fails the
 * operation with OS_E_TIMEOUT. A transfer that keeps moving data is never cut short.
 *
 * The password goes to the server in its PASS line and nowhere else: no trace or result text holds it. */
#ifndef SETROVA_FTP_CLIENT_H
#define SETROVA_FTP_CLIENT_H

#include <stdint.h>

#include "devctl/porting/async_service.h"
#include "ftp/ftp_result.h"

#ifdef __cplusplus
extern "C" {
#endif

#define FTP_HOST_SIZE 64
#define FTP_USER_SIZE 65
#define FTP_PASSWORD_SIZE 65
#define FTP_ACCOUNT_SIZE 65
#define FTP_PATH_SIZE 260
#define FTP_DEFAULT_TIMEOUT_MS 30000u
#define FTP_PIECE_SIZE 6000u         /* replies are read and data moves in pieces of this size */
/* A STOR reads and sends this many pieces at a time (one read, one send for 60000 bytes: with one send per
 * 6000 bytes, 16 uploads on the one service thread ran at half the speed of 16 curl processes) and still
 * reports its progress piece by piece. */
#define FTP_STOR_PIECES 10u
#define FTP_MAX_PENDING_ENTRIES 256u /* entries of one folder handled per pass of a recursive remove */
#define FTP_MAX_FOLDER_DEPTH 16u     /* folders below the removed one that a recursive remove enters */
#define FTP_MAX_LISTING_SIZE (1u << 20) /* one folder's listing during a recursive remove */

/* Command codes, each with its control line. */
#define FTP_CMD_NOOP 0  /* "NOOP" */
#define FTP_CMD_ABOR 1  /* "ABOR" */
#define FTP_CMD_DELE 2  /* "DELE <argument>" */
#define FTP_CMD_CWD 3   /* "CWD <argument>" */
#define FTP_CMD_PASV 4  /* "PASV" */
#define FTP_CMD_QUIT 5  /* "QUIT" */
#define FTP_CMD_PORT 6  /* "PORT <argument>" */
#define FTP_CMD_RMD 7   /* "RMD <argument>" */
#define FTP_CMD_MKD 8   /* "MKD <argument>" */
#define FTP_CMD_PWD 9   /* "PWD"; the quoted folder of its reply is kept (FtpClient_GetCurrentFolder) */
#define FTP_CMD_TYPE 10 /* "TYPE <dataType>" */
#define FTP_CMD_LIST 11 /* transfer, type A: "LIST <remoteName>", or "LIST" when remoteName is empty */
#define FTP_CMD_RETR 12 /* transfer, type I: "RETR <remoteName>" into the local file `path` */
#define FTP_CMD_STOR 13 /* transfer, type I: the local file `path` as "STOR <part of path after its last />" */

/* Server settings, copied into the session. */
typedef struct FtpServerSettings {
    char host[FTP_HOST_SIZE]; /* dotted IPv4 text */
    uint16_t port;
    char user[FTP_USER_SIZE]; /* "" logs in as "anonymous" */
    char password[FTP_PASSWORD_SIZE];
    char account[FTP_ACCOUNT_SIZE];
    uint32_t timeoutMs; /* inactivity limit of every wait; 0: FTP_DEFAULT_TIMEOUT_MS */
} FtpServerSettings;

/* Called on the service thread after every piece a STOR sent (status -1, bytes of that piece) and once more
 * when the final reply is awaited (status 0, bytes sent in all). */
typedef void (*FtpProgressCallback)(void* context, int32_t status, uint32_t bytes);

/* The request block of one operation, copied when it starts. */
typedef struct FtpRequest {
    char dataType;                   /* TYPE's letter: 'A' or 'I' */
    char path[FTP_PATH_SIZE];        /* simple commands: the argument; RETR and STOR: the local file */
    char remoteName[FTP_PATH_SIZE];  /* LIST's argument, RETR's remote file ("": the path's last part) */
    FtpProgressCallback progress;    /* optional, STOR only */
    void* progressContext;
} FtpRequest;

typedef struct FtpSession FtpSession;

/* status: 0 or a failure code. value: the reply code with FTP_E_GREETING, FTP_E_LOGIN, FTP_E_COMMAND and
 * FTP_E_TRANSFER; after a successful transfer, the bytes listed, fetched or sent; else 0. */
typedef void (*FtpCallback)(void* context, int32_t status, uint32_t value);

/* Creates the session in *outSession, then connects to host:port and logs in: USER (answered 331: PASS,
 * another 3xx: ACCT; each at most once). Once this has returned 0, release the session with FtpClient_Release
 * whatever the completion says. */
int32_t FtpClient_Connect(AsyncService* service, FtpCallback callback, void* context,
                          const FtpServerSettings* settings, FtpSession** outSession);
/* One simple command (codes 0 to 10) and its reply, which must be 2xx. */
int32_t FtpClient_Command(uint32_t code, FtpSession* session, FtpCallback callback, void* context,
                          const FtpRequest* request);
/* One LIST, RETR or STOR. LIST appends the listing to `buffer` (kept NUL-terminated; a listing that does not
 * fit fails with FTP_E_LIMIT); RETR and STOR take no buffer. */
int32_t FtpClient_Transfer(uint32_t code, FtpSession* session, FtpCallback callback, void* context,
                           const FtpRequest* request, char* buffer, uint32_t bufferSize);
/* Removes the folder named by request->path (one name in the current folder) and everything below it, and
 * comes back to the current folder. Names from the listings that could change what a command does ("/", CR,
 * LF, NUL, "." and "..") are never sent. */
int32_t FtpClient_RemoveFolder(FtpSession* session, FtpCallback callback, void* context,
                               const FtpRequest* request);
/* The folder the last successful PWD named ("" before one). Only while no operation runs. */
int32_t FtpClient_GetCurrentFolder(FtpSession* session, char* folder, uint32_t size);
/* Closes the connections (an operation still running completes with OS_E_SHUTTING_DOWN) and frees the
 * session; clears the pointer. Before the service is released. */
int32_t FtpClient_Release(FtpSession** session);

/* The blocking forms: start, wait for the completion, return its status (the start call's result when
 * nothing started). *outValue, when given, gets the completion's value. The wait has no limit of its own:
 * the session's time-outs end every operation. */
int32_t FtpClient_ConnectWait(AsyncService* service, const FtpServerSettings* settings,
                              FtpSession** outSession, uint32_t* outValue);
int32_t FtpClient_CommandWait(uint32_t code, FtpSession* session, const FtpRequest* request,
                              uint32_t* outValue);
int32_t FtpClient_TransferWait(uint32_t code, FtpSession* session, const FtpRequest* request, char* buffer,
                               uint32_t bufferSize, uint32_t* outValue);
int32_t FtpClient_RemoveFolderWait(FtpSession* session, const FtpRequest* request, uint32_t* outValue);

#ifdef __cplusplus
}
#endif

#endif

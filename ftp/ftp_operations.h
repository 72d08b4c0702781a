// The operations of a session, started on the service thread once FtpClient_ has copied the request into
// the session and marked it busy. Each ends with FtpSession_Complete.
#ifndef SETROVA_FTP_OPERATIONS_H
#define SETROVA_FTP_OPERATIONS_H

#include <stdint.h>

#include "ftp/ftp_session.h"

// Connect, greeting, USER and, when asked, PASS and ACCT.
void FtpLogin_Start(FtpSession* session);
// One simple command whose line is composed from session->request.
void FtpCommand_Start(FtpSession* session, uint32_t code);
// TYPE, PASV, the data connection, the transfer command, the data, the final reply; ends with `done`.
void FtpTransfer_Start(FtpSession* session, uint32_t code, FtpDone done);
// The recursive remove of the folder session->request.path, once FtpRemoveFolder_Check has passed it:
// one plain name of the current folder, so that going up once comes back to where it began.
int32_t FtpRemoveFolder_Check(const FtpRequest* request);
void FtpRemoveFolder_Start(FtpSession* session);
// Frees a recursive remove's state (nothing when there is none) and clears the pointer.
void FtpRemoveWalk_Free(FtpRemoveWalk** walk);

#endif

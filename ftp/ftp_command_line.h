// The control lines the client sends. Every text placed into one is checked first: a CR or LF would end the
// line early and let the rest run as a command of its own, and a text that is not NUL-terminated inside its
// field would carry bytes after it; either refuses the line with FTP_E_BAD_ARGUMENT before anything is sent.
#ifndef SETROVA_FTP_COMMAND_LINE_H
#define SETROVA_FTP_COMMAND_LINE_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "ftp/ftp_client.h"

// True when `text` ends within `capacity` bytes and holds no CR or LF.
bool FtpCommandLine_IsSafeText(const char* text, size_t capacity);

// "<verb> <argument>\r\n", or "<verb>\r\n" for an empty argument.
int32_t FtpCommandLine_Compose(const char* verb, const char* argument, size_t capacity, std::string* out);

// The control line of a command code (FTP_CMD_*) from its request.
int32_t FtpCommandLine_ForCode(uint32_t code, const FtpRequest* request, std::string* out);

// Whether a code is a transfer (LIST, RETR, STOR) rather than a simple command.
bool FtpCommandLine_IsTransfer(uint32_t code);

// The part of a path after its last "/".
const char* FtpCommandLine_BaseName(const char* path);

#endif

// Reading FTP replies from the control connection: the received bytes are split into lines at CR and LF, and
// every line that begins with three digits and a blank gives a reply code, in order. Lines without a code
// (the first lines of a multi-line reply) are dropped as they are passed; bytes after a code line stay for
// the next reply, so a reply split across reads and two replies in one read are both read right.
#ifndef SETROVA_FTP_REPLY_H
#define SETROVA_FTP_REPLY_H

#include <stddef.h>
#include <stdint.h>

#include "ftp/ftp_client.h"

struct FtpReplyReader {
    char text[FTP_PIECE_SIZE];
    uint32_t length;
};

// The line that gave the last code, NUL-terminated.
struct FtpReplyLine {
    uint32_t code;
    char text[FTP_PIECE_SIZE + 1];
};

enum FtpReplyProgress {
    FTP_REPLY_MORE,    // no complete code line yet: read more into FtpReply_Room
    FTP_REPLY_CODE,    // *line holds the next code line
    FTP_REPLY_TOO_LONG // one line fills the whole buffer without ending
};

void FtpReply_Reset(FtpReplyReader* reader);
// Where the next bytes go, and how many fit (never 0 while FtpReply_Take answers FTP_REPLY_MORE).
char* FtpReply_Room(FtpReplyReader* reader, uint32_t* outRoom);
void FtpReply_Added(FtpReplyReader* reader, uint32_t count);
// Takes complete lines up to and including the next code line.
FtpReplyProgress FtpReply_Take(FtpReplyReader* reader, FtpReplyLine* line);

// The text between the first two double quotes of a line (PWD's folder); false when there are not two, or
// it does not fit `size` with its NUL.
bool FtpReply_QuotedText(const char* line, char* out, size_t size);

#endif

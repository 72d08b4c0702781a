/*
 * Buffers control-connection bytes in a fixed array and hands out reply lines: Room and Added let
 * a read append in place, Take consumes lines up to the next coded one, and QuotedText pulls a
 * quoted folder name from a line.
 */
#include "ftp/ftp_reply.h"

#include <string.h>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

void FtpReply_Reset(FtpReplyReader* reader) {
    reader->length = 0;
}

char* FtpReply_Room(FtpReplyReader* reader, uint32_t* outRoom) {
    *outRoom = static_cast<uint32_t>(sizeof reader->text) - reader->length;
    return reader->text + reader->length;
}

void FtpReply_Added(FtpReplyReader* reader, uint32_t count) {
    reader->length += count;
}

FtpReplyProgress FtpReply_Take(FtpReplyReader* reader, FtpReplyLine* line) {
    for (;;) {
        uint32_t end = 0;
        while (end < reader->length && !IsLineEnd(reader->text[end]))
            ++end;
        if (end == reader->length)
            return reader->length == sizeof reader->text ? FTP_REPLY_TOO_LONG : FTP_REPLY_MORE;
        // A code line needs the blank after the digits, so "250-start" counts as a continuation
        // and is dropped.
        const bool coded = end >= 4 && IsDigit(reader->text[0]) && IsDigit(reader->text[1]) &&
                           IsDigit(reader->text[2]) && reader->text[3] == ' ';
        if (coded) {
            memcpy(line->text, reader->text, end);
            line->text[end] = '\0';
            line->code = static_cast<uint32_t>((reader->text[0] - '0') * 100 + (reader->text[1] - '0') * 10 +
                                               (reader->text[2] - '0'));
        }
        // The line end goes with the line; a CRLF's LF then ends an empty line that the next pass
        // drops.
        reader->length -= end + 1;
        memmove(reader->text, reader->text + end + 1, reader->length);
        if (coded)
            return FTP_REPLY_CODE;
    }
}

bool FtpReply_QuotedText(const char* line, char* out, size_t size) {
    const char* open = strchr(line, '"');
    if (open == nullptr)
        return false;
    const char* close = strchr(open + 1, '"');
    if (close == nullptr || static_cast<size_t>(close - open - 1) >= size)
        return false;
    memcpy(out, open + 1, static_cast<size_t>(close - open - 1));
    out[close - open - 1] = '\0';
    return true;
}

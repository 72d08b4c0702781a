// libFuzzer target: what an FTP server sends the client. The bytes reach the reply reader in pieces whose
// sizes the input's first byte chooses; every code line is read as a PASV reply and for PWD's quoted folder;
// the whole input is also read as a folder listing.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>

#include "ftp/ftp_listing.h"
#include "ftp/ftp_passive.h"
#include "ftp/ftp_reply.h"

namespace {

void CheckLine(const FtpReplyLine& line) {
    const size_t length = strlen(line.text);
    if (line.code > 999 || length < 4 || memchr(line.text, '\r', length) || memchr(line.text, '\n', length))
        __builtin_trap();
    uint16_t port = 0;
    if (FtpPassive_Port(line.text, &port) != 0 && port != 0)
        __builtin_trap();
    char folder[FTP_PATH_SIZE];
    if (FtpReply_QuotedText(line.text, folder, sizeof folder) && strlen(folder) >= sizeof folder)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t pieceSize = data[0] % 64 + 1;
    ++data;
    --size;
    FtpReplyReader reader;
    FtpReply_Reset(&reader);
    FtpReplyLine line;
    for (size_t at = 0; at < size;) {
        uint32_t room = 0;
        char* into = FtpReply_Room(&reader, &room);
        const size_t count = std::min({pieceSize, size - at, static_cast<size_t>(room)});
        memcpy(into, data + at, count);
        FtpReply_Added(&reader, static_cast<uint32_t>(count));
        at += count;
        FtpReplyProgress progress;
        while ((progress = FtpReply_Take(&reader, &line)) == FTP_REPLY_CODE)
            CheckLine(line);
        if (progress == FTP_REPLY_TOO_LONG)
            break;
    }
    const FtpListing listing = FtpListing_Parse(reinterpret_cast<const char*>(data), size, 4);
    if (listing.kept.size() > 4 || listing.acceptable < listing.kept.size())
        __builtin_trap();
    for (const FtpListingEntry& entry : listing.kept)
        if (!FtpListing_IsPlainName(entry.name.data(), entry.name.size()) || entry.name.back() == '.')
            __builtin_trap();
    return 0;
}

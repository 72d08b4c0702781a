/*
 * Builds FTP control lines from command codes and request fields, refusing any text that does not
 * end inside its field or that holds CR or LF. Simple commands come from a table indexed by code.
 * TYPE, LIST, RETR and STOR each have their own branch, and every branch ends in
 * FtpCommandLine_Compose.
 */
#include "ftp/ftp_command_line.h"

#include <string.h>

#include "base/os_result.h"

namespace {

struct CommandForm {
    const char* verb;
    bool takesPath; // the request's path is the argument
};

// Indexed by the command code, simple commands only.
const CommandForm kSimpleCommands[] = {
    {"NOOP", false}, {"ABOR", false}, {"DELE", true}, {"CWD", true}, {"PASV", false}, {"QUIT", false},
    {"PORT", true},  {"RMD", true},   {"MKD", true},  {"PWD", false},
};

// Only 'A' and 'I' pass; the letter becomes a two-byte NUL-terminated argument, giving "TYPE
// I\r\n".
int32_t TypeLine(char dataType, std::string* out) {
    if (dataType != 'A' && dataType != 'I')
        return FTP_E_BAD_ARGUMENT;
    const char letter[2] = {dataType, '\0'};
    return FtpCommandLine_Compose("TYPE", letter, sizeof letter, out);
}

} // namespace

bool FtpCommandLine_IsSafeText(const char* text, size_t capacity) {
    // The length is taken only up to the first NUL within capacity, so bytes after it in the field
    // are never checked or sent.
    const void* end = memchr(text, '\0', capacity);
    if (end == nullptr)
        return false;
    const size_t length = static_cast<size_t>(static_cast<const char*>(end) - text);
    return memchr(text, '\r', length) == nullptr && memchr(text, '\n', length) == nullptr;
}

int32_t FtpCommandLine_Compose(const char* verb, const char* argument, size_t capacity, std::string* out) {
    if (!FtpCommandLine_IsSafeText(argument, capacity))
        return FTP_E_BAD_ARGUMENT;
    *out = verb;
    // An empty argument gives the bare verb, e.g. "PWD\r\n", with no trailing blank.
    if (argument[0] != '\0') {
        *out += ' ';
        *out += argument;
    }
    *out += "\r\n";
    return OS_OK;
}

bool FtpCommandLine_IsTransfer(uint32_t code) {
    return code == FTP_CMD_LIST || code == FTP_CMD_RETR || code == FTP_CMD_STOR;
}

const char* FtpCommandLine_BaseName(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

int32_t FtpCommandLine_ForCode(uint32_t code, const FtpRequest* request, std::string* out) {
    // Codes 0 to 9 index the table; TYPE (10) lies past its end and is handled below.
    if (code < sizeof kSimpleCommands / sizeof kSimpleCommands[0]) {
        const CommandForm& form = kSimpleCommands[code];
        if (!form.takesPath)
            return FtpCommandLine_Compose(form.verb, "", 1, out);
        return FtpCommandLine_Compose(form.verb, request->path, sizeof request->path, out);
    }
    if (code == FTP_CMD_TYPE)
        return TypeLine(request->dataType, out);
    if (code == FTP_CMD_LIST)
        return FtpCommandLine_Compose("LIST", request->remoteName, sizeof request->remoteName, out);
    if (code != FTP_CMD_RETR && code != FTP_CMD_STOR)
        return FTP_E_BAD_ARGUMENT;
    // Both move a local file: one without a path is no transfer at all.
    if (!FtpCommandLine_IsSafeText(request->path, sizeof request->path) || request->path[0] == '\0')
        return FTP_E_BAD_ARGUMENT;
    const char* verb = code == FTP_CMD_RETR ? "RETR" : "STOR";
    // RETR names the remote file by remoteName when one is given. Otherwise the name is the part
    // of path after its last slash: "fw/app.bin" gives "STOR app.bin".
    if (code == FTP_CMD_RETR && request->remoteName[0] != '\0')
        return FtpCommandLine_Compose(verb, request->remoteName, sizeof request->remoteName, out);
    const char* base = FtpCommandLine_BaseName(request->path);
    // A path ending in "/" leaves an empty base name and is refused.
    if (base[0] == '\0')
        return FTP_E_BAD_ARGUMENT;
    // The capacity is what remains of the path field after the base's offset, so the NUL search
    // stays inside the field.
    return FtpCommandLine_Compose(verb, base, sizeof request->path - static_cast<size_t>(base - request->path),
                                  out);
}

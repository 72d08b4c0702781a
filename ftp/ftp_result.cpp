// Texts of the FTP client's result codes.
#include "ftp/ftp_result.h"

#include "base/os_result.h"

const char* FtpResult_Text(int32_t code) {
    switch (code) {
    case FTP_E_BAD_ARGUMENT:
        return "bad FTP command or argument";
    case FTP_E_GREETING:
        return "the FTP server refused the connection";
    case FTP_E_LOGIN:
        return "the FTP login was refused";
    case FTP_E_COMMAND:
        return "the FTP server refused a command";
    case FTP_E_TRANSFER:
        return "the FTP server refused a transfer";
    case FTP_E_LOCAL_FILE:
        return "the local file could not be opened, read or written";
    case FTP_E_LIMIT:
        return "an FTP reply, listing or folder tree is beyond the client's limits";
    case FTP_E_PASSIVE_REPLY:
        return "the FTP server's PASV reply could not be read";
    default:
        // The rest of the 0x8007xxxx range, and the generic codes, are the porting layer's.
        return OSResult_Text(code);
    }
}

// A simple command: its control line and a 2xx reply. PWD keeps the quoted folder of its reply.
#include <string>

#include "ftp/ftp_command_line.h"
#include "ftp/ftp_operations.h"

namespace {

void OnReply(FtpSession* s, int32_t result) {
    if (FtpSession_Failed(s, result) || FtpSession_Refused(s, FTP_E_COMMAND))
        return;
    if (s->code == FTP_CMD_PWD && !FtpReply_QuotedText(s->reply.text, s->currentFolder,
                                                               sizeof s->currentFolder))
        s->currentFolder[0] = '\0';
    FtpSession_Complete(s, OS_OK, 0);
}

} // namespace

void FtpCommand_Start(FtpSession* s, uint32_t code) {
    std::string line;
    if (FtpSession_Failed(s, FtpCommandLine_ForCode(code, &s->request, &line)))
        return;
    s->code = code;
    FtpSession_Exchange(s, line, OnReply);
}

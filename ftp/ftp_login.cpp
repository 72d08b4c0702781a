// Connecting and logging in: the greeting (read on past 1xx), then USER, and PASS or ACCT as the server asks.
// Each login line goes at most once, so a server that keeps asking cannot hold the client in a loop.
#include <string>

#include "ftp/ftp_command_line.h"
#include "ftp/ftp_operations.h"

namespace {

enum LoginLine : unsigned { LOGIN_USER = 1, LOGIN_PASS = 2, LOGIN_ACCT = 4 };

void OnLoginReply(FtpSession* s, int32_t result);

void SendLoginLine(FtpSession* s, LoginLine which) {
    const FtpServerSettings& settings = s->settings;
    std::string line;
    int32_t composed = FTP_E_BAD_ARGUMENT;
    switch (which) {
    case LOGIN_USER:
        composed = FtpCommandLine_Compose("USER", settings.user[0] != '\0' ? settings.user : "anonymous",
                                          sizeof settings.user, &line);
        break;
    case LOGIN_PASS:
        composed = FtpCommandLine_Compose("PASS", settings.password, sizeof settings.password, &line);
        break;
    case LOGIN_ACCT:
        composed = FtpCommandLine_Compose("ACCT", settings.account, sizeof settings.account, &line);
        break;
    }
    if (FtpSession_Failed(s, composed))
        return;
    s->loginSent |= which;
    FtpSession_Exchange(s, line, OnLoginReply);
}

void OnLoginReply(FtpSession* s, int32_t result) {
    if (FtpSession_Failed(s, result))
        return;
    const uint32_t code = s->reply.code;
    if (code / 100 == 2) {
        FtpSession_Complete(s, OS_OK, 0);
        return;
    }
    const LoginLine wanted = code == 331 ? LOGIN_PASS : LOGIN_ACCT;
    if (code / 100 != 3 || (s->loginSent & wanted) != 0) {
        FtpSession_Complete(s, FTP_E_LOGIN, code);
        return;
    }
    SendLoginLine(s, wanted);
}

void OnGreeting(FtpSession* s, int32_t result) {
    if (FtpSession_Failed(s, result))
        return;
    switch (FtpSession_ReplyClass(s)) {
    case 1:
        FtpSession_ReadMore(s, OnGreeting); // "ready in a moment": the real greeting follows
        return;
    case 4:
        FtpSession_Complete(s, FTP_E_GREETING, s->reply.code);
        return;
    default:
        SendLoginLine(s, LOGIN_USER);
    }
}

void OnConnected(FtpSession* s, int32_t result) {
    if (FtpSession_Failed(s, result))
        return;
    FtpSession_ReadReply(s, OnGreeting);
}

} // namespace

void FtpLogin_Start(FtpSession* s) {
    s->loginSent = 0;
    FtpReply_Reset(&s->reader);
    FtpSession_OpenControl(s, OnConnected);
}

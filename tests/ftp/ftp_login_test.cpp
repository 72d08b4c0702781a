// Connecting and logging in against the scripted server: the greeting's codes, which login lines follow
// which replies, replies that come in pieces or over several lines, a server that stops answering, and the
// password kept out of the traces.
#include <stdio.h>

#include <string>
#include <vector>

#include "devctl/porting/os_trace.h"
#include "ftp_test_session.h"

namespace ftp_test {
namespace {

using test_support::FtpAnswer;
using test_support::Reply;
using test_support::ReplyInPieces;
using test_support::ScriptedFtpServer;
using test_support::Silent;

// One login scenario: the greeting and answers the server plays, the user that is given, the
// status and reply code expected from FtpClient_ConnectWait, and every line the server should
// receive.
struct LoginCase {
    const char* name;
    FtpAnswer greeting;
    std::vector<FtpAnswer> answers;
    const char* user;
    // 0 means logged in; otherwise it is the FTP_E_ or OS_E_ error the connect returns.
    int32_t status;
    // The code of the reply that refused the login, or 0 when the login succeeds or times out.
    uint32_t value;
    const char* sent; // every command line the server received
};

TEST_F(FtpServerTest, LoginFollowsTheServersReplies) {
    const LoginCase cases[] = {
        {"greeting 421 refuses", Reply("421 Too many users\r\n"), {}, "root", FTP_E_GREETING, 421, ""},
        {"USER 331 asks for the password", Reply("220 Ready\r\n"), Login({}), "root", 0, 0, kLoginLines},
        {"USER 230 needs no password", Reply("220 Ready\r\n"), {Reply("230 Logged in\r\n")}, "root", 0, 0,
         "USER root\r\n"},
        {"empty user is anonymous", Reply("220 Ready\r\n"), {Reply("230 Logged in\r\n")}, "", 0, 0,
         "USER anonymous\r\n"},
        {"other 3xx asks for the account", Reply("220 Ready\r\n"),
         {Reply("332 Need account\r\n"), Reply("230 Logged in\r\n")}, "root", 0, 0,
         "USER root\r\nACCT acc\r\n"},
        {"1xx greeting is read past", Reply("120 Ready soon\r\n220 Ready\r\n"), {Reply("230 Logged in\r\n")},
         "root", 0, 0, "USER root\r\n"},
        {"multi-line replies", Reply("220-Welcome\r\n220-to the camera\r\n220 Ready\r\n"),
         {Reply("331 Password required\r\n"), Reply("230-Welcome\r\n230 OK\r\n")}, "root", 0, 0, kLoginLines},
        {"replies split across reads", ReplyInPieces({"22", "0 Rea", "dy\r", "\n"}, 30),
         {ReplyInPieces({"331 Pass", "word\r\n"}, 30), Reply("230 OK\r\n")}, "root", 0, 0, kLoginLines},
        {"password refused", Reply("220 Ready\r\n"), {Reply("331 Password required\r\n"), Reply("530 No\r\n")},
         "root", FTP_E_LOGIN, 530, kLoginLines},
        {"password asked twice", Reply("220 Ready\r\n"),
         {Reply("331 Password required\r\n"), Reply("331 Password required\r\n")}, "root", FTP_E_LOGIN, 331,
         kLoginLines},
        {"USER refused", Reply("220 Ready\r\n"), {Reply("421 Closing\r\n")}, "root", FTP_E_LOGIN, 421,
         "USER root\r\n"},
        {"silent greeting times out", Silent(), {}, "root", OS_E_TIMEOUT, 0, ""},
        {"silent after USER times out", Reply("220 Ready\r\n"), {Silent()}, "root", OS_E_TIMEOUT, 0,
         "USER root\r\n"},
    };
    // Each case gets a fresh scripted server and session; SCOPED_TRACE tags any failure with the
    // case's name.
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpServer server(c.greeting, c.answers);
        FtpServerSettings settings = Settings(server.port(), c.user);
        // The account is set for every case so that the 332 case can send "ACCT acc"; cases
        // without 332 never send it.
        snprintf(settings.account, sizeof settings.account, "acc");
        // 300 ms instead of kTimeoutMs, so the two silent cases end quickly.
        settings.timeoutMs = 300; // the silent cases end within this
        // value starts at 99 so the check proves the connect writes the expected code (including
        // 0) rather than leaving the variable untouched.
        uint32_t value = 99;
        EXPECT_EQ(FtpClient_ConnectWait(service_, &settings, &session_, &value), c.status);
        EXPECT_EQ(value, c.value);
        // The session is released before waiting, so the server's connection ends and its script
        // can finish.
        FtpClient_Release(&session_);
        // Commands() is read only after the server has finished, so every line it received has
        // been recorded.
        ASSERT_TRUE(server.WaitFinished(kServerWaitMs));
        EXPECT_EQ(Joined(server.Commands()), c.sent);
    }
}

// Settings that would put a line break into USER, PASS or ACCT, or name no IPv4 address, are refused before
// any connection is made.
TEST_F(FtpServerTest, UnsafeSettingsAreRefusedBeforeConnecting) {
    // Only the USER answer is scripted: the one good login below needs no password, and a refused
    // attempt that got through would find no answer left.
    ScriptedFtpServer server(Reply("220 Ready\r\n"), {Reply("230 Logged in\r\n")});
    // bad[0] hides a command in the user and bad[1] hides one in the password; bad[2] and bad[3]
    // start valid and are spoiled below.
    FtpServerSettings bad[4] = {Settings(server.port(), "root\r\nDELE flash.bin"),
                                Settings(server.port(), "root", "pw\nDELE x"), Settings(server.port()),
                                Settings(server.port())};
    // The account gets a lone CR.
    snprintf(bad[2].account, sizeof bad[2].account, "a\rb");
    // A host name instead of an IPv4 address is refused just like a line break.
    snprintf(bad[3].host, sizeof bad[3].host, "camera.local");
    for (const FtpServerSettings& settings : bad) {
        FtpSession* session = nullptr;
        EXPECT_EQ(FtpClient_ConnectWait(service_, &settings, &session, nullptr), FTP_E_BAD_ARGUMENT);
        // A refused connect leaves the session pointer null.
        EXPECT_EQ(session, nullptr);
    }
    const FtpServerSettings good = Settings(server.port());
    EXPECT_EQ(FtpClient_ConnectWait(service_, &good, &session_, nullptr), 0);
    // Only the good login's USER line arrived, so none of the four refused settings reached the
    // server.
    EXPECT_EQ(Joined(server.Commands()), "USER root\r\n");
}

// A refused login is traced by its verb and code; the password is sent in its PASS line and nowhere else.
TEST_F(FtpServerTest, PasswordStaysOutOfTheTrace) {
    ScriptedFtpServer server(Reply("220 Ready\r\n"),
                             {Reply("331 Password required\r\n"), Reply("530 Login incorrect\r\n")});
    // The client's trace is sent to a temporary file, then switched away again before the file is
    // read back.
    FILE* trace = tmpfile();
    ASSERT_NE(trace, nullptr);
    OSTrace_SetStream(trace);
    const FtpServerSettings settings = Settings(server.port(), "root", "Sup3rSecret");
    EXPECT_EQ(FtpClient_ConnectWait(service_, &settings, &session_, nullptr), FTP_E_LOGIN);
    OSTrace_SetStream(nullptr);
    rewind(trace);
    std::string traced;
    char chunk[512];
    // Reads the whole trace in 512-byte chunks until fread returns 0.
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, trace)) > 0;)
        traced.append(chunk, got);
    fclose(trace);
    // The trace names the PASS verb and the 530 code but never holds the password itself.
    EXPECT_NE(traced.find("PASS"), std::string::npos) << traced;
    EXPECT_NE(traced.find("530"), std::string::npos) << traced;
    EXPECT_EQ(traced.find("Sup3rSecret"), std::string::npos) << traced;
    // Index 1 is the line after USER: the password is sent only there, in full.
    EXPECT_EQ(server.Commands().at(1), "PASS Sup3rSecret\r\n");
}

} // namespace
} // namespace ftp_test

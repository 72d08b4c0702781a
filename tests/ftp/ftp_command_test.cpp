// Simple commands against the scripted server: the exact control line of every code, the reply checks, PWD's
// folder, and texts with line breaks refused with nothing sent.
#include <string.h>

#include <string>

#include "ftp_test_session.h"

namespace ftp_test {
namespace {

using test_support::Reply;
using test_support::ScriptedFtpServer;

// Each row gives a command code, the path and data type it is sent with, and the exact control
// line the server must receive; TYPE takes its letter from dataType, so 'A' gives "TYPE A".
TEST_F(FtpServerTest, EachCommandCodeSendsItsLine) {
    struct {
        uint32_t code;
        const char* path;
        char dataType;
        const char* line;
    } const commands[] = {
        {FTP_CMD_NOOP, "", 'I', "NOOP\r\n"},       {FTP_CMD_ABOR, "", 'I', "ABOR\r\n"},
        {FTP_CMD_DELE, "flash.bin", 'I', "DELE flash.bin\r\n"},
        {FTP_CMD_CWD, "web", 'I', "CWD web\r\n"},  {FTP_CMD_PASV, "", 'I', "PASV\r\n"},
        {FTP_CMD_QUIT, "", 'I', "QUIT\r\n"},
        {FTP_CMD_PORT, "127,0,0,1,19,137", 'I', "PORT 127,0,0,1,19,137\r\n"},
        {FTP_CMD_RMD, "old", 'I', "RMD old\r\n"},  {FTP_CMD_MKD, "new", 'I', "MKD new\r\n"},
        {FTP_CMD_PWD, "", 'I', "PWD\r\n"},         {FTP_CMD_TYPE, "", 'A', "TYPE A\r\n"},
    };
    // One scripted answer per command, queued after the login's two. The server answers in the
    // same order in which the loop below sends the commands.
    std::vector<test_support::FtpAnswer> answers;
    std::string expected = kLoginLines;
    for (const auto& command : commands) {
        // PWD gets a 257 reply with a quoted folder, so FtpClient_GetCurrentFolder can return it
        // later; every other command gets a plain 200.
        answers.push_back(Reply(command.code == FTP_CMD_PWD ? "257 \"/mnt/flash\" is the current folder\r\n"
                                                            : "200 OK\r\n"));
        expected += command.line;
    }
    ScriptedFtpServer server(Reply("220 Ready\r\n"), Login(answers));
    ASSERT_EQ(Connect(server), 0);
    // Each call waits for its reply before the next command goes out; a failure message names the
    // line that was expected.
    for (const auto& command : commands) {
        FtpRequest request = Request(command.path);
        request.dataType = command.dataType;
        EXPECT_EQ(FtpClient_CommandWait(command.code, session_, &request, nullptr), 0) << command.line;
    }
    // All lines are compared as one string, so a missing, extra or reordered line fails this same
    // check.
    EXPECT_EQ(Joined(server.Commands()), expected);
    char folder[FTP_PATH_SIZE];
    // The result is the text between the quotes of the 257 reply, without the quotes.
    ASSERT_EQ(FtpClient_GetCurrentFolder(session_, folder, sizeof folder), 0);
    EXPECT_STREQ(folder, "/mnt/flash");
}

// A reply outside 2xx makes the call fail with FTP_E_COMMAND, and the reply's code comes back
// through the last argument; the calls above pass nullptr there and get no code.
TEST_F(FtpServerTest, CommandNotAnswered2xxFailsWithItsCode) {
    ScriptedFtpServer server(Reply("220 Ready\r\n"), Login({Reply("550 No such file\r\n")}));
    ASSERT_EQ(Connect(server), 0);
    const FtpRequest request = Request("missing");
    uint32_t code = 0;
    EXPECT_EQ(FtpClient_CommandWait(FTP_CMD_DELE, session_, &request, &code), FTP_E_COMMAND);
    EXPECT_EQ(code, 550u);
}

// Every way a caller's text could add a command of its own, or a code that names none, is refused at the
// start: the server sees nothing beyond the login.
TEST_F(FtpServerTest, LineBreaksInArgumentsAreRefusedWithNothingSent) {
    // Only one answer is scripted after the login, for the final NOOP. If any refused call had
    // sent a line, the check at the end would show it.
    ScriptedFtpServer server(Reply("220 Ready\r\n"), Login({Reply("200 OK\r\n")}));
    ASSERT_EQ(Connect(server), 0);
    char listing[64];
    // The first request hides a second command after CRLF, the second has a lone LF, and the third
    // puts a lone CR in the remote name rather than the path.
    const FtpRequest crlf = Request("a\r\nDELE flash.bin");
    const FtpRequest lf = Request("upload/fw\n.bin");
    const FtpRequest remoteCr = Request("local.bin", "config.ini\rDELE x");
    FtpRequest unterminated = Request("x");
    // The path is filled to its last byte with no NUL, so its end can't be found inside the field.
    memset(unterminated.path, 'a', sizeof unterminated.path);
    EXPECT_EQ(FtpClient_CommandWait(FTP_CMD_CWD, session_, &crlf, nullptr), FTP_E_BAD_ARGUMENT);
    // An unterminated path is refused instead of being read past the end of its field.
    EXPECT_EQ(FtpClient_CommandWait(FTP_CMD_MKD, session_, &unterminated, nullptr), FTP_E_BAD_ARGUMENT);
    // Code 14 is refused with the same error as a bad text.
    EXPECT_EQ(FtpClient_CommandWait(14, session_, &crlf, nullptr), FTP_E_BAD_ARGUMENT);
    EXPECT_EQ(FtpClient_CommandWait(FTP_CMD_LIST, session_, &crlf, nullptr), FTP_E_BAD_ARGUMENT);
    EXPECT_EQ(FtpClient_TransferWait(FTP_CMD_STOR, session_, &lf, nullptr, 0, nullptr), FTP_E_BAD_ARGUMENT);
    // The remote name is checked as well as the path, so a CR hidden there is refused too.
    EXPECT_EQ(FtpClient_TransferWait(FTP_CMD_RETR, session_, &remoteCr, nullptr, 0, nullptr), FTP_E_BAD_ARGUMENT);
    EXPECT_EQ(FtpClient_TransferWait(FTP_CMD_LIST, session_, &remoteCr, listing, sizeof listing, nullptr),
              FTP_E_BAD_ARGUMENT);
    // STOR with an empty path names no local file, so it is refused before anything is sent.
    const FtpRequest noPath = Request("");
    EXPECT_EQ(FtpClient_TransferWait(FTP_CMD_STOR, session_, &noPath, nullptr, 0, nullptr), FTP_E_BAD_ARGUMENT);
    // Folder names for the remove are refused if they hold a "/", are "." or "..", are empty, or
    // hold a line break.
    for (const char* folder : {"a/b", "..", ".", "", "x\ny"}) {
        const FtpRequest request = Request(folder);
        EXPECT_EQ(FtpClient_RemoveFolderWait(session_, &request, nullptr), FTP_E_BAD_ARGUMENT) << folder;
    }
    // The session is still usable, and the server saw nothing in between.
    EXPECT_EQ(FtpClient_CommandWait(FTP_CMD_NOOP, session_, &noPath, nullptr), 0);
    // The NOOP is the only line after the login, which proves none of the refused calls reached
    // the server.
    EXPECT_EQ(Joined(server.Commands()), std::string(kLoginLines) + "NOOP\r\n");
}

// A server that stops answering a command fails it within the session's time-out.
TEST_F(FtpServerTest, SilentServerFailsTheCommandWithinTheTimeout) {
    // Silent() receives the NOOP but never answers it. The call then returns OS_E_TIMEOUT once the
    // kTimeoutMs set by Connect has run out.
    ScriptedFtpServer server(Reply("220 Ready\r\n"), Login({test_support::Silent()}));
    ASSERT_EQ(Connect(server), 0);
    const FtpRequest request = Request("");
    EXPECT_EQ(FtpClient_CommandWait(FTP_CMD_NOOP, session_, &request, nullptr), OS_E_TIMEOUT);
}

} // namespace
} // namespace ftp_test

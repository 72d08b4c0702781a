/*
 * Helpers that the FTP server tests build on. Login puts the 331 and 230 answers for USER and PASS
 * in front of a test's own script. Settings and Request fill the client's fixed-size structures
 * with NUL-terminated text. Joined turns the lines the server received into one string, so they
 * can be checked in a single comparison. FtpServerTest gives each test an async service and a
 * session; SetUp creates the service before any Connect uses it, and TearDown releases the session
 * before the service it runs on.
 */
#include "ftp_test_session.h"

#include <string.h>

namespace ftp_test {

using test_support::FtpAnswer;
using test_support::Reply;

// The test's own answers follow the two login answers in their given order, so the first of them
// answers the first command sent after PASS.
std::vector<FtpAnswer> Login(std::vector<FtpAnswer> then) {
    std::vector<FtpAnswer> answers = {Reply("331 Password required\r\n"), Reply("230 Logged in\r\n")};
    answers.insert(answers.end(), then.begin(), then.end());
    return answers;
}

FtpServerSettings Settings(uint16_t port, const char* user, const char* password) {
    FtpServerSettings settings{};
    strcpy(settings.host, "127.0.0.1");
    settings.port = port;
    // The structure starts zeroed and at most size - 1 bytes are copied, so the last byte stays
    // NUL; a longer user or password is cut short rather than left unterminated.
    strncpy(settings.user, user, sizeof settings.user - 1);
    strncpy(settings.password, password, sizeof settings.password - 1);
    // kTimeoutMs bounds every wait of the session, so a silent scripted answer ends the call
    // instead of hanging the test.
    settings.timeoutMs = kTimeoutMs;
    return settings;
}

FtpRequest Request(const std::string& path, const std::string& remoteName) {
    FtpRequest request{};
    // Binary is the default data type; a test that needs another sets dataType after the call, as
    // the command table does for TYPE A.
    request.dataType = 'I';
    strncpy(request.path, path.c_str(), sizeof request.path - 1);
    strncpy(request.remoteName, remoteName.c_str(), sizeof request.remoteName - 1);
    return request;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line;
    return all;
}

void FtpServerTest::SetUp() {
    ASSERT_EQ(AsyncService_Initial(&service_, 1), 0);
}

void FtpServerTest::TearDown() {
    // The session goes first, while the service it was created on still exists.
    FtpClient_Release(&session_);
    AsyncService_Release(&service_);
}

// Uses the default root/secret login, so the lines the server receives begin with kLoginLines.
int32_t FtpServerTest::Connect(test_support::ScriptedFtpServer& server) {
    const FtpServerSettings settings = Settings(server.port());
    return FtpClient_ConnectWait(service_, &settings, &session_, nullptr);
}

} // namespace ftp_test

// What the FTP client's server tests share: a service, settings for the scripted server, and a session
// logged in to it.
#ifndef SETROVA_TESTS_FTP_TEST_SESSION_H
#define SETROVA_TESTS_FTP_TEST_SESSION_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ftp/ftp_client.h"
#include "tests/support/scripted_ftp_server.h"

namespace ftp_test {

constexpr uint32_t kTimeoutMs = 2000; // every wait of the client; far above what loopback needs
constexpr int kServerWaitMs = 10000;

// The login the scripted sessions start with: greeting, USER answered 331, PASS answered 230.
std::vector<test_support::FtpAnswer> Login(std::vector<test_support::FtpAnswer> then);
const char kLoginLines[] = "USER root\r\nPASS secret\r\n";

FtpServerSettings Settings(uint16_t port, const char* user = "root", const char* password = "secret");
FtpRequest Request(const std::string& path, const std::string& remoteName = "");
// All command lines the server received, joined.
std::string Joined(const std::vector<std::string>& lines);

class FtpServerTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Connects and logs in to `server` with Settings(); the login's status.
    int32_t Connect(test_support::ScriptedFtpServer& server);

    AsyncService* service_ = nullptr;
    FtpSession* session_ = nullptr;
};

} // namespace ftp_test

#endif

// The legacy tests' peers on loopback: the connection record of a device there, a port nobody listens on,
// and the answers a scripted FTP server gives the legacy transport for one login and one transfer, in the
// order the transport sends its commands.
#ifndef SETROVA_TESTS_DEVLEGACY_LEGACY_TEST_PEERS_H
#define SETROVA_TESTS_DEVLEGACY_LEGACY_TEST_PEERS_H

#include <stdint.h>

#include <string>
#include <vector>

#include "devctl/adapter/server_types.h"
#include "tests/support/scripted_ftp_server.h"

namespace legacy_test {

constexpr const char* kUser = "root";
constexpr const char* kPassword = "pass";

// A device at 127.0.0.1 with HTTP on `httpPort`, user kUser and password kPassword.
ServerInfo DeviceAt(uint16_t httpPort, uint32_t timeoutMs = 5000);
// A loopback port that refuses connections: a listener's port, closed again.
uint16_t ClosedPort();

// The greeting of every scripted server.
test_support::FtpAnswer Greeting();
// A login refused after the password.
std::vector<test_support::FtpAnswer> RefusedLogin();
// A login, then `file` sent for a RETR.
std::vector<test_support::FtpAnswer> ServeFile(const std::string& file);
// A login, then the data of a STOR kept (ScriptedFtpServer::Stored).
std::vector<test_support::FtpAnswer> TakeFile();

} // namespace legacy_test

#endif

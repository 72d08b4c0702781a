/*
 * Builds the loopback device record and the scripted FTP answers the header declares. Each answer
 * list is played in order, one answer per command the transport sends after the greeting.
 * ServeFile and TakeFile share the same three-answer login, then answer the passive and type
 * commands and end with a 221.
 */
#include "tests/devlegacy/legacy_test_peers.h"

#include <unistd.h>

#include <cstdio>

#include "tests/support/loopback_listener.h"

namespace legacy_test {

// ftpPort is fixed at 21; the FTP tests pass the scripted server's port to the transport
// separately.
ServerInfo DeviceAt(uint16_t httpPort, uint32_t timeoutMs) {
    ServerInfo info{};
    std::snprintf(info.host, sizeof info.host, "127.0.0.1");
    std::snprintf(info.user, sizeof info.user, "%s", kUser);
    std::snprintf(info.password, sizeof info.password, "%s", kPassword);
    info.httpPort = httpPort;
    info.ftpPort = 21;
    info.timeoutMs = timeoutMs;
    return info;
}

uint16_t ClosedPort() {
    uint16_t port = 0;
    // Port 0 lets the system pick a free port, and closing the socket at once leaves it with no
    // listener, so connections there are refused.
    close(ListenOnLoopback(0, 1, false, &port));
    return port;
}

using test_support::FtpAnswer;
using test_support::Reply;

namespace {

std::vector<FtpAnswer> Login() {
    // USER gets 331 and PASS gets 230, then a 257 names "/" as the folder.
    return {Reply("331 Password required\r\n"), Reply("230 Logged in\r\n"),
            Reply("257 \"/\" is the folder\r\n")};
}

} // namespace

FtpAnswer Greeting() {
    return Reply("220 Device FTP server ready\r\n");
}

std::vector<FtpAnswer> RefusedLogin() {
    return {Reply("331 Password required\r\n"), Reply("530 Login incorrect\r\n")};
}

std::vector<FtpAnswer> ServeFile(const std::string& file) {
    std::vector<FtpAnswer> answers = Login();
    answers.push_back(test_support::Passive());
    answers.push_back(Reply("200 Type set to I\r\n"));
    // The 213 reply carries the file's byte count; for "[SYSTEM]\r\n" that is 10.
    answers.push_back(Reply("213 " + std::to_string(file.size()) + "\r\n"));
    answers.push_back(test_support::SendData(file));
    answers.push_back(Reply("221 Goodbye\r\n"));
    return answers;
}

// Same login, passive and type answers as ServeFile, but with no size reply, and the data is
// received instead of sent.
std::vector<FtpAnswer> TakeFile() {
    std::vector<FtpAnswer> answers = Login();
    answers.push_back(test_support::Passive());
    answers.push_back(Reply("200 Type set to I\r\n"));
    answers.push_back(test_support::ReceiveData());
    answers.push_back(Reply("221 Goodbye\r\n"));
    return answers;
}

} // namespace legacy_test

/*
 * Checks a root password by making one blocking request of the system information page through the
 * controller.
 */
#include "tests/support/root_login.h"

#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t kWaitMs = 5000;
constexpr uint32_t kReplySize = 4096;
constexpr uint32_t kHttpPort = 80;

} // namespace

int32_t RootLogin(ServerController* controller, const std::string& address, const std::string& password) {
    ServerInfo info{};
    // "%s" copies the text as-is without treating it as a format, and snprintf cuts it to fit the
    // field.
    std::snprintf(info.host, sizeof info.host, "%s", address.c_str());
    std::snprintf(info.user, sizeof info.user, "root");
    std::snprintf(info.password, sizeof info.password, "%s", password.c_str());
    info.httpPort = kHttpPort;
    info.timeoutMs = kWaitMs;
    std::vector<char> reply(kReplySize);
    // Passed in as the buffer's capacity; the controller may write back a different length.
    uint32_t size = kReplySize;
    return ServerController_SendRequestBlock(controller, &info, "/cgi-bin/sysinfo.cgi", 0, reply.data(), &size,
                                             kWaitMs);
}

// Whether a device takes a password for its root user now: one request of its system information page with
// that login, beside any session the test holds (no manager, nothing remembered).
#ifndef SETROVA_TESTS_SUPPORT_ROOT_LOGIN_H
#define SETROVA_TESTS_SUPPORT_ROOT_LOGIN_H

#include <cstdint>
#include <string>

#include "devctl/api/server_controller.h"

// 0 when the device answered with that password; otherwise the controller's code (SERVER_E_AUTH_REFUSED for
// a refused password). The device listens for HTTP on port 80; the request waits at most 5 seconds.
int32_t RootLogin(ServerController* controller, const std::string& address, const std::string& password);

#endif

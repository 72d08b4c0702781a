// An anonymous network namespace for tests that need sockets but no lab: it holds only loopback and vanishes
// with the process.
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "lab/labkit/lab_env.h"

namespace lab {

bool EnterPrivateNetworkNamespace(std::string* error) {
    if (unshare(CLONE_NEWNET) != 0) {
        *error = std::string("cannot create a private network namespace (root needed): ") + std::strerror(errno);
        return false;
    }
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        *error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    if (!up)
        *error = std::string("cannot bring loopback up: ") + std::strerror(errno);
    close(fd);
    return up;
}

} // namespace lab

/*
 * Asks the kernel which local address it would send from to a device. It does this by connecting a
 * UDP socket, which only selects a route, and reading the bound address back with getsockname.
 */
#include "cli/route_source.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Any port will do: a UDP connect only chooses the route.
constexpr uint16_t kAnyPort = 9;

} // namespace

bool RouteSource_AddressTowards(const std::string& deviceIp, std::string* address) {
    sockaddr_in device{};
    device.sin_family = AF_INET;
    device.sin_port = htons(kAnyPort);
    if (inet_pton(AF_INET, deviceIp.c_str(), &device.sin_addr) != 1)
        return false;
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in local{};
    socklen_t size = sizeof local;
    // getsockname is called only after a successful connect, because the local address is bound by
    // the connect.
    const bool found = connect(fd, reinterpret_cast<const sockaddr*>(&device), sizeof device) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) == 0;
    // The socket is closed before the result is used, so no path leaks it.
    close(fd);
    char text[INET_ADDRSTRLEN] = "";
    if (!found || !inet_ntop(AF_INET, &local.sin_addr, text, sizeof text))
        return false;
    *address = text;
    return true;
}

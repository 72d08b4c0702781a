// Loaded into setrova-cli with LD_PRELOAD by the discovery CLI lab test: every datagram to the devices'
// port fails as a send on a network that cannot be reached would, so the test sees what the CLI makes of a
// search that could not be sent. Every other datagram goes out as usual.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

#include "discovery/drm_control.h"

extern "C" ssize_t sendto(int fd, const void* data, size_t length, int flags, const sockaddr* destination,
                          socklen_t destinationLength) {
    if (destination != nullptr && destination->sa_family == AF_INET &&
        ntohs(reinterpret_cast<const sockaddr_in*>(destination)->sin_port) == DRM_DEVICE_PORT) {
        errno = ENETUNREACH;
        return -1;
    }
    using SendTo = ssize_t (*)(int, const void*, size_t, int, const sockaddr*, socklen_t);
    static const auto realSendTo = reinterpret_cast<SendTo>(dlsym(RTLD_NEXT, "sendto"));
    return realSendTo(fd, data, length, flags, destination, destinationLength);
}

// The SSDP exchange: the M-SEARCH request goes alternately to the router's own address and to the SSDP
// multicast group, and only an answer from the router's address counts.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "upnp/upnp_control_point.h"
#include "devctl/porting/os_trace.h"

namespace {

constexpr char kSsdpGroup[] = "239.255.255.250";
constexpr uint16_t kSsdpPort = 1900;

// How one attempt ended.
enum class AttemptEnd { kRouterAnswered, kNoAnswer, kSocketFailed };

// Closes the attempt's socket on every way out.
class AttemptSocket {
public:
    AttemptSocket() : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~AttemptSocket() {
        if (fd_ >= 0)
            close(fd_);
    }
    AttemptSocket(const AttemptSocket&) = delete;
    AttemptSocket& operator=(const AttemptSocket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

sockaddr_in SsdpTarget(uint32_t address) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(kSsdpPort);
    target.sin_addr.s_addr = address;
    return target;
}

// One attempt: send, wait up to UPNP_SSDP_WAIT_SECONDS, read one datagram. Exactly one read: a datagram from
// another device ends the attempt even when the router's answer is already on its way.
AttemptEnd RunAttempt(UPnPControlPoint* controlPoint, uint32_t destination) {
    AttemptSocket udp;
    if (udp.fd() < 0) {
        OSTrace("[UPNPControlPoint_Communicate_Discovery] Create a new UDP socket failed with Error Code: "
                    "%d\r\n",
                    errno);
        return AttemptEnd::kSocketFailed;
    }
    const sockaddr_in target = SsdpTarget(destination);
    const size_t requestLength = std::strlen(controlPoint->searchText);
    if (sendto(udp.fd(), controlPoint->searchText, requestLength, 0, reinterpret_cast<const sockaddr*>(&target),
               sizeof target) < 0) {
        OSTrace("[UPNPControlPoint_Communicate_Discovery] Sendto server(%08x) failed with Error Code: %d\r\n",
                    destination, errno);
        return AttemptEnd::kNoAnswer;
    }
    // poll rather than select: a busy program's descriptors may lie beyond FD_SETSIZE.
    const int flags = fcntl(udp.fd(), F_GETFL);
    const int nonBlocking = flags < 0 ? -1 : fcntl(udp.fd(), F_SETFL, flags | O_NONBLOCK);
    pollfd readable{udp.fd(), POLLIN, 0};
    const int ready = nonBlocking < 0 ? -1 : poll(&readable, 1, UPNP_SSDP_WAIT_SECONDS * 1000);
    if (ready <= 0) {
        OSTrace("[UPNPControlPoint_Communicate_Discovery] Receive select failed for server(%08x) with Error "
                    "Code: %d:%d\r\n",
                    destination, ready, ready < 0 ? errno : 0);
        return AttemptEnd::kNoAnswer;
    }
    sockaddr_in source{};
    socklen_t sourceLength = sizeof source;
    const ssize_t received = recvfrom(udp.fd(), controlPoint->response, sizeof controlPoint->response - 1, 0,
                                      reinterpret_cast<sockaddr*>(&source), &sourceLength);
    if (received < 0) {
        OSTrace("[UPNPControlPoint_Communicate_Discovery] Receive response failed with Error Code: %d\r\n",
                    errno);
        return AttemptEnd::kNoAnswer;
    }
    if (source.sin_addr.s_addr != controlPoint->routerAddress) {
        OSTrace("[UPNPControlPoint_Communicate_Discovery] Receive response from other device\r\n");
        return AttemptEnd::kNoAnswer;
    }
    controlPoint->response[received] = '\0';
    return AttemptEnd::kRouterAnswered;
}

} // namespace

extern "C" int32_t UPNPControlPoint_Communicate_Discovery(UPnPControlPoint* controlPoint, uint32_t attempts) {
    if (!controlPoint)
        return UPNP_E_ARGUMENT;
    if (attempts == 0) {
        OSTrace("[UPNPControlPoint_Communicate_Discovery] Invalid counter\r\n");
        return UPNP_E_ARGUMENT;
    }
    uint32_t group = 0;
    inet_pton(AF_INET, kSsdpGroup, &group);
    for (uint32_t attempt = 0; attempt < attempts; ++attempt) {
        const uint32_t destination = attempt % 2 == 0 ? controlPoint->routerAddress : group;
        switch (RunAttempt(controlPoint, destination)) {
        case AttemptEnd::kRouterAnswered:
            return UPNP_OK;
        case AttemptEnd::kSocketFailed:
            return UPNP_E_UDPSOCKET;
        case AttemptEnd::kNoAnswer:
            break;
        }
    }
    OSTrace("[UPNPControlPoint_Communicate_Discovery] Retry %d times failed\r\n", static_cast<int>(attempts));
    return UPNP_FAIL;
}

// Whether the Internet answers through a given DNS server: resolve the well-known web hosts there and try to
// open a TCP connection to each.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "brand/brand.h"
#include "devctl/porting/os_trace.h"
#include "netenv/net_utility.h"
#include "netenv/netenv_detector.h"

namespace {

constexpr size_t kHostCount = sizeof brand::kWellKnownWebHosts / sizeof brand::kWellKnownWebHosts[0];
constexpr uint16_t kWebPort = 80;
constexpr uint32_t kInternetCheckSeconds = 5;

struct Attempt {
    uint32_t address = 0; // network byte order, 0 while unresolved
    int socketHandle = -1;
};

void CloseAll(Attempt (&attempts)[kHostCount]) {
    for (Attempt& attempt : attempts) {
        if (attempt.socketHandle >= 0)
            close(attempt.socketHandle);
        attempt.socketHandle = -1;
    }
}

void StartConnect(Attempt* attempt) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(kWebPort);
    target.sin_addr.s_addr = attempt->address;
    if (connect(attempt->socketHandle, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0 &&
        errno != EINPROGRESS) {
        close(attempt->socketHandle);
        attempt->socketHandle = -1;
    }
}

// A socket becomes writable both when its connection completes and when it fails (refused, unreachable), so
// only a socket without a pending error counts as connected. A failed one leaves the wait; the others keep
// the rest of the step time. poll rather than select: a busy program's descriptors may lie beyond
// FD_SETSIZE.
bool WaitForOneConnection(Attempt (&attempts)[kHostCount], uint32_t stepSeconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(stepSeconds);
    for (;;) {
        pollfd waiting[kHostCount];
        Attempt* polled[kHostCount];
        nfds_t count = 0;
        for (Attempt& attempt : attempts) {
            if (attempt.socketHandle >= 0) {
                waiting[count] = {attempt.socketHandle, POLLOUT, 0};
                polled[count++] = &attempt;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (count == 0 || left.count() <= 0)
            return false;
        const int ready = poll(waiting, count, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        for (nfds_t i = 0; i < count; ++i) {
            if (!waiting[i].revents)
                continue;
            int error = 0;
            socklen_t errorLength = sizeof error;
            if (getsockopt(waiting[i].fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) == 0 && error == 0 &&
                (waiting[i].revents & POLLOUT))
                return true;
            close(polled[i]->socketHandle);
            polled[i]->socketHandle = -1;
        }
    }
}

} // namespace

extern "C" int32_t NetUtility_ConnectToInternet(uint32_t timeoutSeconds, const char* dnsServerText) {
    if (!dnsServerText) {
        OSTrace("[NetUtility_ConnectToInternet] Invalid arguments\r\n");
        return -1;
    }
    const uint32_t stepSeconds = timeoutSeconds / 3 + 1;
    Attempt attempts[kHostCount];
    bool anyResolved = false;
    for (size_t i = 0; i < kHostCount; ++i) {
        // An accepted answer without an address leaves the address at 0; that host did not resolve (a
        // connect to 0.0.0.0 would reach this PC itself).
        if (NetUtility_DNSResolve(dnsServerText, brand::kWellKnownWebHosts[i], stepSeconds,
                                  &attempts[i].address) != 0 ||
            attempts[i].address == 0)
            continue;
        anyResolved = true;
        attempts[i].socketHandle = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    }
    if (!anyResolved) {
        CloseAll(attempts);
        return NETUTILITY_E_NOT_RESOLVED;
    }
    for (Attempt& attempt : attempts) {
        if (attempt.socketHandle >= 0)
            StartConnect(&attempt);
    }
    const bool connected = WaitForOneConnection(attempts, stepSeconds);
    CloseAll(attempts);
    return connected ? 0 : -1;
}

extern "C" int32_t NetenvDetector_IsConnectToInternet(uint32_t* outConnected, const char* dnsServerText) {
    if (!outConnected)
        return NETENV_E_NO_OUTPUT;
    *outConnected = NetUtility_ConnectToInternet(kInternetCheckSeconds, dnsServerText) == 0 ? 1 : 0;
    return NETENV_OK;
}

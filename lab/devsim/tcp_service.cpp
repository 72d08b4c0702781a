/*
 * Opens an IPv4 TCP listener from "IP:PORT" text, accepts its connections one at a time until a
 * stop descriptor becomes readable, and provides the per-connection waits that use the same
 * descriptor. RunTcpService ties these together in order: it opens the stop descriptor, then the
 * listener, writes the ready line, and runs the accept loop. The stop descriptor is passed into
 * every wait (accept, WaitReadable, StaySilent, FinishAnswer), so a stop signal ends whatever wait
 * is in progress instead of letting it run to its time-out.
 */
#include "lab/devsim/tcp_service.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lab/devsim/event_log.h"
#include "lab/devsim/stop_signal.h"

namespace devsim {
namespace {

// Each drain wait in FinishAnswer gives up after this much quiet from the peer.
constexpr int kDrainMs = 500;

bool ParseListen(const std::string& text, sockaddr_in* address) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos)
        return false;
    address->sin_family = AF_INET;
    char* end = nullptr;
    const unsigned long port = std::strtoul(text.c_str() + colon + 1, &end, 10);
    if (*end != '\0' || port == 0 || port > 65535)
        return false;
    address->sin_port = htons(static_cast<uint16_t>(port));
    return inet_pton(AF_INET, text.substr(0, colon).c_str(), &address->sin_addr) == 1;
}

} // namespace

int OpenTcpListener(const std::string& listen, std::string* error) {
    sockaddr_in address{};
    if (!ParseListen(listen, &address)) {
        *error = "--listen wants IP:PORT, got '" + listen + "'";
        return -1;
    }
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    // SO_REUSEADDR lets a restarted service bind while the previous one's connections linger in
    // TIME_WAIT; up to 64 connections can queue while one is being served.
    if (listener < 0 || setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 64) != 0) {
        *error = "cannot listen on " + listen + ": " + std::strerror(errno);
        if (listener >= 0)
            close(listener);
        return -1;
    }
    return listener;
}

int ServeConnections(int listener, int stopFd,
                     const std::function<void(int connection, const sockaddr_in& peer)>& serve) {
    pollfd watched[2] = {{listener, POLLIN, 0}, {stopFd, POLLIN, 0}};
    for (;;) {
        // Blocks with no time-out; EINTR is retried, any other poll failure ends the loop, and the
        // function still returns 0.
        if (poll(watched, 2, -1) < 0 && errno != EINTR)
            break;
        // The stop descriptor is checked before the listener, so when a stop and a new connection
        // arrive together, the stop wins.
        if (watched[1].revents)
            break;
        if (!watched[0].revents)
            continue;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int connection = accept4(listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // Serving is serial: later connections wait in the listen backlog until serve returns and
        // this connection is closed.
        serve(connection, peer);
        close(connection);
    }
    return 0;
}

bool WaitReadable(int fd, int stopFd, int timeoutMs) {
    pollfd watched[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    int ready;
    do {
        ready = poll(watched, 2, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    // A time-out (0) or a readable stop descriptor gives false; POLLHUP or POLLERR on fd also
    // counts as readable, and the caller's next read then returns 0 or -1, which ends its loop.
    return ready > 0 && !watched[1].revents && watched[0].revents;
}

void StaySilent(int fd, int stopFd, int limitMs) {
    char buffer[512];
    // Each wait restarts the limit only while the peer keeps sending; a quiet peer is given limitMs in all.
    while (WaitReadable(fd, stopFd, limitMs) && read(fd, buffer, sizeof buffer) > 0) {
    }
}

void FinishAnswer(int fd, int stopFd) {
    // Sends FIN but keeps reading, so unread request bytes are consumed and do not turn the close
    // into a reset; the drain ends on the peer's close, an error, a stop, or 500 ms of quiet.
    shutdown(fd, SHUT_WR);
    char buffer[512];
    while (WaitReadable(fd, stopFd, kDrainMs) && read(fd, buffer, sizeof buffer) > 0) {
    }
}

int RunTcpService(const char* mode, const std::string& listen, EventLog* log, const ConnectionServer& serve) {
    // Preset message for a failed stop descriptor; OpenTcpListener replaces it when the listener
    // is what fails.
    std::string error = "cannot watch the stop signals";
    const int stopFd = OpenStopSignalDescriptor();
    const int listener = stopFd < 0 ? -1 : OpenTcpListener(listen, &error);
    if (listener < 0) {
        std::fprintf(stderr, "setrova-devsim %s: %s\n", mode, error.c_str());
        if (stopFd >= 0)
            close(stopFd);
        return 1;
    }
    if (log)
        log->Line("ready listen=%s", listen.c_str());
    ServeConnections(listener, stopFd,
                     [&](int connection, const sockaddr_in& peer) { serve(connection, peer, stopFd); });
    close(listener);
    close(stopFd);
    return 0;
}

std::string PeerText(const sockaddr_in& peer) {
    // If inet_ntop fails, the text stays empty and the result is only ":PORT".
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
}

} // namespace devsim

#include "lab/devsim/web_standin.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lab/devsim/stop_signal.h"

namespace devsim {
namespace {

constexpr char kResponse[] = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 3\r\n\r\nok\n";
constexpr int kReadBudgetMs = 500; // a reachability probe connects and sends nothing: do not wait long
constexpr size_t kRequestRoom = 4096;

bool ParseListen(const std::string& text, sockaddr_in* address) {
    size_t colon = text.rfind(':');
    if (colon == std::string::npos)
        return false;
    address->sin_family = AF_INET;
    char* end = nullptr;
    unsigned long port = std::strtoul(text.c_str() + colon + 1, &end, 10);
    if (*end != '\0' || port == 0 || port > 65535)
        return false;
    address->sin_port = htons(static_cast<uint16_t>(port));
    return inet_pton(AF_INET, text.substr(0, colon).c_str(), &address->sin_addr) == 1;
}

// Reads until the blank line that ends a request header, the peer's end of stream, or the time budget.
void ReadRequestHead(int fd) {
    std::string head;
    char buffer[512];
    pollfd readable{fd, POLLIN, 0};
    while (head.size() < kRequestRoom && head.find("\r\n\r\n") == std::string::npos &&
           poll(&readable, 1, kReadBudgetMs) > 0) {
        ssize_t size = read(fd, buffer, sizeof buffer);
        if (size <= 0)
            return;
        head.append(buffer, static_cast<size_t>(size));
    }
}

// Answers one connection. The write side is shut before closing and the rest of the request drained, so
// the client reads the response instead of a reset.
void Answer(int fd) {
    ReadRequestHead(fd);
    if (write(fd, kResponse, sizeof kResponse - 1) < 0)
        return;
    shutdown(fd, SHUT_WR);
    char buffer[512];
    pollfd readable{fd, POLLIN, 0};
    while (poll(&readable, 1, kReadBudgetMs) > 0 && read(fd, buffer, sizeof buffer) > 0) {
    }
}

} // namespace

int RunWebStandIn(const std::string& listenText) {
    sockaddr_in address{};
    if (!ParseListen(listenText, &address)) {
        std::fprintf(stderr, "setrova-devsim web: --listen wants IP:PORT, got '%s'\n", listenText.c_str());
        return 2;
    }
    int stopFd = OpenStopSignalDescriptor();
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    if (stopFd < 0 || listener < 0 || setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 64) != 0) {
        std::fprintf(stderr, "setrova-devsim web: cannot listen on %s: %s\n", listenText.c_str(),
                     std::strerror(errno));
        return 1;
    }
    pollfd watched[2] = {{listener, POLLIN, 0}, {stopFd, POLLIN, 0}};
    for (;;) {
        if (poll(watched, 2, -1) < 0 && errno != EINTR)
            break;
        if (watched[1].revents)
            break;
        if (watched[0].revents) {
            int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                Answer(connection);
                close(connection);
            }
        }
    }
    close(listener);
    close(stopFd);
    return 0;
}

} // namespace devsim

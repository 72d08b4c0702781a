#include "lab/devsim/web_standin.h"

#include <unistd.h>

#include <string>

#include "lab/devsim/tcp_service.h"

namespace devsim {
namespace {

constexpr char kResponse[] = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 3\r\n\r\nok\n";
constexpr int kReadBudgetMs = 500; // a reachability probe connects and sends nothing: do not wait long
constexpr size_t kRequestRoom = 4096;

// Reads until the blank line that ends a request header, the peer's end of stream, or the time budget.
void ReadRequestHead(int fd, int stopFd) {
    std::string head;
    char buffer[512];
    while (head.size() < kRequestRoom && head.find("\r\n\r\n") == std::string::npos &&
           WaitReadable(fd, stopFd, kReadBudgetMs)) {
        const ssize_t size = read(fd, buffer, sizeof buffer);
        if (size <= 0)
            return;
        head.append(buffer, static_cast<size_t>(size));
    }
}

} // namespace

int RunWebStandIn(const std::string& listenText) {
    // Each connection is answered; the write side is shut before closing and the rest of the request drained,
    // so the client reads the response instead of a reset.
    return RunTcpService("web", listenText, nullptr, [](int connection, const sockaddr_in&, int stopFd) {
        ReadRequestHead(connection, stopFd);
        if (write(connection, kResponse, sizeof kResponse - 1) >= 0)
            FinishAnswer(connection, stopFd);
    });
}

} // namespace devsim

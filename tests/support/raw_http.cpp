/*
 * A plain-socket HTTP/1.0 client. Send writes one request and collects the reply until the peer
 * closes or the time budget runs out. Connects only checks whether a connection is accepted. Get
 * and Post build request text, and Status and Body split a reply.
 */
#include "tests/support/raw_http.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace rawhttp {
namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in Target(const std::string& address, uint16_t port) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &target.sin_addr);
    return target;
}

} // namespace

Exchange Send(const std::string& address, uint16_t port, const std::string& request,
              std::chrono::milliseconds budget) {
    Exchange result;
    sockaddr_in target = Target(address, port);
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        ADD_FAILURE() << "connect " << address << ": " << std::strerror(errno);
        close(fd);
        return result;
    }
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
        ADD_FAILURE() << "send: " << std::strerror(errno);
    const auto end = Clock::now() + budget;
    // Each poll waits only for the time still left. A timeout or poll error ends the loop with
    // closed still false.
    for (auto now = Clock::now(); now < end; now = Clock::now()) {
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1,
                 static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count())) <= 0)
            break;
        char piece[4096];
        ssize_t size = read(fd, piece, sizeof piece);
        // A read of zero means the peer closed; an error is treated the same way.
        if (size <= 0) {
            result.closed = true;
            break;
        }
        result.reply.append(piece, static_cast<size_t>(size));
    }
    close(fd);
    return result;
}

bool Connects(const std::string& address, uint16_t port, std::chrono::milliseconds budget) {
    sockaddr_in target = Target(address, port);
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    bool connected = connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
    // A non-blocking connect usually returns EINPROGRESS. When the socket becomes writable,
    // SO_ERROR tells whether the connect succeeded.
    if (!connected && errno == EINPROGRESS) {
        pollfd writable{fd, POLLOUT, 0};
        int failure = 0;
        socklen_t size = sizeof failure;
        connected = poll(&writable, 1, static_cast<int>(budget.count())) == 1 &&
                    getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size) == 0 && failure == 0;
    }
    close(fd);
    return connected;
}

std::string Get(const std::string& target, const std::string& extraHeaders) {
    // Each extra header must end with \r\n, and the final \r\n closes the header block.
    return "GET " + target + " HTTP/1.0\r\nAccept: */*\r\n" + extraHeaders + "\r\n";
}

std::string Post(const std::string& path, const std::string& body, const std::string& extraHeaders) {
    // Content-Length is computed from the body, so callers must not pass one in extraHeaders.
    return "POST " + path + " HTTP/1.0\r\n" + extraHeaders + "Content-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

int Status(const std::string& reply) {
    // "HTTP/1.0 401 Unauthorized" gives 401, while a reply starting "HTTP/1.1" gives -1.
    return reply.compare(0, 9, "HTTP/1.0 ") == 0 ? std::atoi(reply.c_str() + 9) : -1;
}

std::string Body(const std::string& reply) {
    size_t end = reply.find("\r\n\r\n");
    // The body is everything after the first blank line; a reply with no blank line has an empty
    // body.
    return end == std::string::npos ? "" : reply.substr(end + 4);
}

} // namespace rawhttp

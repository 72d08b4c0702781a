/*
 * Simulates a check-IP web service for the lab. RunTcpService hands each connection to a callback
 * that reads the request header and logs the path and User-Agent. The callback then holds the
 * connection silently, waits out a delay, or writes one fixed HTTP/1.0 answer. The answer is built
 * once from the options, so every request gets the same status and body. The log must open before
 * anything is served.
 */
#include "lab/devsim/checkip_sim.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "lab/devsim/event_log.h"
#include "lab/devsim/line_escape.h"
#include "lab/devsim/tcp_service.h"

namespace devsim {
namespace {

constexpr int kRequestWaitMs = 5000;
constexpr int kSilenceLimitMs = 120000;
constexpr size_t kRequestRoom = 8192;

// The request header, up to its blank line; "" when none came.
std::string ReadHead(int fd, int stopFd) {
    std::string head;
    char buffer[512];
    // Reading stops at the header's blank line, on end of stream or error, when WaitReadable
    // reports nothing, or once at least 8192 bytes are held; one last read can bring that to 8703.
    while (head.size() < kRequestRoom && head.find("\r\n\r\n") == std::string::npos &&
           WaitReadable(fd, stopFd, kRequestWaitMs)) {
        const ssize_t size = read(fd, buffer, sizeof buffer);
        if (size <= 0)
            break;
        head.append(buffer, static_cast<size_t>(size));
    }
    return head;
}

// The target of the request line and the User-Agent header's value.
void ReadRequest(const std::string& head, std::string* path, std::string* agent) {
    const size_t lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    // For "GET /ip HTTP/1.0" the path is "/ip". A line with one space yields everything after it,
    // and a line with none leaves *path unset.
    const size_t first = line.find(' ');
    const size_t second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
    if (first != std::string::npos)
        *path = line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    // The header is matched case-sensitively and only after a CRLF, so the request line never
    // matches; 14 is the length of "\r\nUser-Agent: ".
    const size_t at = head.find("\r\nUser-Agent: ");
    if (at != std::string::npos) {
        const size_t from = at + 14;
        *agent = head.substr(from, head.find("\r\n", from) - from);
    }
}

// Content-Length is the body's byte count, so a client can read the whole answer without waiting
// for the connection to close.
std::string Reply(const CheckIpSimOptions& options) {
    return "HTTP/1.0 " + std::to_string(options.status) +
           " Lab\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(options.body.size()) +
           "\r\n\r\n" + options.body;
}

} // namespace

int RunCheckIpSimulator(const CheckIpSimOptions& options) {
    EventLog log;
    if (!log.Open(options.logPath)) {
        std::fprintf(stderr, "setrova-devsim checkip: cannot open the log %s\n", options.logPath.c_str());
        return 1;
    }
    const std::string reply = Reply(options);
    return RunTcpService(
        "checkip", options.listen, &log, [&](int connection, const sockaddr_in& peer, int stopFd) {
            std::string path, agent;
            ReadRequest(ReadHead(connection, stopFd), &path, &agent);
            log.Line("request from=%s path=%s agent=%s", PeerText(peer).c_str(), EscapeForLog(path).c_str(),
                     EscapeForLog(agent).c_str());
            // Silent mode holds the connection open without answering, for at most 120 s.
            if (options.silent) {
                log.Line("silent");
                StaySilent(connection, stopFd, kSilenceLimitMs);
                return;
            }
            // The delay waits on stopFd alone, so a stop signal during the delay returns without
            // answering.
            if (options.delayMs && WaitReadable(stopFd, -1, static_cast<int>(options.delayMs)))
                return;
            // FinishAnswer runs only when the write did not fail, but the answer is logged either
            // way.
            if (write(connection, reply.data(), reply.size()) >= 0)
                FinishAnswer(connection, stopFd);
            log.Line("answer status=%d", options.status);
        });
}

} // namespace devsim

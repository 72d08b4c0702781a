// One UDP socket on port 1900 (joined to the SSDP group) takes the requests; IP_PKTINFO tells a request sent
// to this host's own address from one sent to the group. Answers wait in a queue until their delay has
// passed, so a slow answer never holds up the HTTP side.
#include "lab/devsim/ssdp_sim.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>

#include "lab/devsim/event_log.h"
#include "lab/devsim/stop_signal.h"

namespace devsim {
namespace {

using Clock = std::chrono::steady_clock;

// A request is treated as addressed to the group when its packet-info destination equals this
// address.
constexpr char kSsdpGroup[] = "239.255.255.250";
constexpr uint16_t kSsdpPort = 1900;
// recvmsg truncates a longer datagram to this size; only its start matters, for the M-SEARCH test.
constexpr size_t kDatagramRoom = 2048;
// The upper bound on a request head; reading stops here with or without the blank line.
constexpr size_t kRequestRoom = 4096;
// Each wait for more request bytes, or for the client to finish after the answer, gives up after
// this long without data.
constexpr int kReadBudgetMs = 500;

// Each queued answer holds the time it may leave and the address it goes back to.
struct PendingAnswer {
    Clock::time_point due;
    sockaddr_in peer;
};

std::string PeerText(const sockaddr_in& peer) {
    char address[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
    return std::string(address) + ":" + std::to_string(ntohs(peer.sin_port));
}

// The socket is bound to any address on port 1900, so datagrams to the group and to the host's own
// address both arrive. The group is joined only on the interface of interfaceAddress. Any failing
// step closes the socket and returns -1.
int OpenSsdpSocket(const in_addr& interfaceAddress) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int on = 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(kSsdpPort);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    ip_mreq membership{};
    inet_pton(AF_INET, kSsdpGroup, &membership.imr_multiaddr);
    membership.imr_interface = interfaceAddress;
    if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0 ||
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int OpenHttpListener(const in_addr& address, uint16_t port) {
    // The listener is left blocking; ReadRequestHead and the drain in ServeHttp poll before each
    // read, so a read runs only when data or end of stream is waiting.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int on = 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr = address;
    if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads one request datagram; false when none was waiting. *toGroup tells where it was sent.
bool ReceiveRequest(int fd, sockaddr_in* peer, bool* toGroup) {
    char data[kDatagramRoom];
    char control[CMSG_SPACE(sizeof(in_pktinfo))];
    iovec part{data, sizeof data};
    msghdr message{};
    message.msg_name = peer;
    // msg_namelen is both input and output; it must start at the size of *peer for the sender's
    // address to be filled in.
    message.msg_namelen = sizeof *peer;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t size = recvmsg(fd, &message, 0);
    if (size < 0)
        return false;
    in_addr group{};
    inet_pton(AF_INET, kSsdpGroup, &group);
    *toGroup = false;
    for (cmsghdr* item = CMSG_FIRSTHDR(&message); item; item = CMSG_NXTHDR(&message, item)) {
        if (item->cmsg_level == IPPROTO_IP && item->cmsg_type == IP_PKTINFO) {
            in_pktinfo info;
            std::memcpy(&info, CMSG_DATA(item), sizeof info);
            *toGroup = info.ipi_addr.s_addr == group.s_addr;
        }
    }
    // Every datagram is consumed, but only one starting with "M-SEARCH " counts as a request; the
    // rest are read and dropped.
    return std::string(data, static_cast<size_t>(size)).rfind("M-SEARCH ", 0) == 0;
}

// The request head up to its blank line, the peer's end of stream, or the time budget.
std::string ReadRequestHead(int fd) {
    std::string head;
    char buffer[512];
    pollfd readable{fd, POLLIN, 0};
    // Stops at the first blank line, at kRequestRoom bytes, or when one wait passes kReadBudgetMs,
    // so a slow client can hold up each wait for that long.
    while (head.size() < kRequestRoom && head.find("\r\n\r\n") == std::string::npos &&
           poll(&readable, 1, kReadBudgetMs) > 0) {
        const ssize_t size = read(fd, buffer, sizeof buffer);
        if (size <= 0)
            break;
        head.append(buffer, static_cast<size_t>(size));
    }
    return head;
}

void WriteAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t size = write(fd, text.data() + sent, text.size() - sent);
        if (size <= 0)
            return;
        sent += static_cast<size_t>(size);
    }
}

// Answers one HTTP connection: the description at its path, 404 elsewhere. The write side is shut before
// closing and the rest drained, so the client reads the answer instead of a reset.
void ServeHttp(int fd, const SsdpSimOptions& options, EventLog& log) {
    const std::string head = ReadRequestHead(fd);
    std::string path = "-";
    // From "GET /d.xml HTTP/1.1" the path is the text from the fifth character to the next space,
    // /d.xml; any other request keeps "-" for the log.
    if (head.rfind("GET ", 0) == 0) {
        const size_t end = head.find(' ', 4);
        if (end != std::string::npos)
            path = head.substr(4, end - 4);
    }
    const bool known = path == options.descriptionPath;
    const std::string& body = known ? options.description : std::string();
    // Logged before answering: once the client has its answer, the test may read the log at once.
    log.Line("get path=%s status=%d", path.c_str(), known ? 200 : 404);
    // Content-Length is the byte count of the body, 0 for the 404.
    WriteAll(fd, std::string(known ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                     "\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: " +
                     std::to_string(body.size()) + "\r\n\r\n" + body);
    shutdown(fd, SHUT_WR);
    char buffer[512];
    pollfd readable{fd, POLLIN, 0};
    // Drains until the peer closes or stays quiet for kReadBudgetMs.
    while (poll(&readable, 1, kReadBudgetMs) > 0 && read(fd, buffer, sizeof buffer) > 0) {
    }
}

int MsUntil(Clock::time_point due) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
    // The result is clamped to 0, so an answer that is due makes poll return at once instead of
    // waiting with no limit on a negative timeout.
    return left < 0 ? 0 : static_cast<int>(left);
}

} // namespace

int RunSsdpSimulator(const SsdpSimOptions& options) {
    EventLog log;
    in_addr address{};
    // A bad address and a log that cannot be opened share one message and status 2; socket
    // failures below give status 1.
    if (!log.Open(options.logPath) || inet_pton(AF_INET, options.address.c_str(), &address) != 1) {
        std::fprintf(stderr, "setrova-devsim ssdp: bad address '%s' or log file\n", options.address.c_str());
        return 2;
    }
    const int stopFd = OpenStopSignalDescriptor();
    const int ssdpFd = OpenSsdpSocket(address);
    const int httpFd = options.httpPort ? OpenHttpListener(address, options.httpPort) : -1;
    if (stopFd < 0 || ssdpFd < 0 || (options.httpPort && httpFd < 0)) {
        std::fprintf(stderr, "setrova-devsim ssdp: cannot open the sockets on %s: %s\n", options.address.c_str(),
                     std::strerror(errno));
        return 1;
    }
    log.Line("ready address=%s", options.address.c_str());
    std::deque<PendingAnswer> pending; // equal delays keep them in due order
    for (;;) {
        pollfd watched[3] = {{stopFd, POLLIN, 0}, {ssdpFd, POLLIN, 0}, {httpFd, POLLIN, 0}};
        // The wait lasts until the oldest answer is due, or has no limit when none is queued;
        // every answer uses the same delayMs, so the front is always the earliest.
        const int waitMs = pending.empty() ? -1 : MsUntil(pending.front().due);
        // With no HTTP listener only the first two entries are passed, so the unused third is
        // never looked at.
        if (poll(watched, httpFd >= 0 ? 3 : 2, waitMs) < 0 && errno != EINTR)
            break;
        if (watched[0].revents)
            break;
        // Due answers leave before any new request is read. With delayMs 0, a request read in this
        // turn is queued as due now, the next poll times out at once, and the answer is sent in
        // the next turn.
        while (!pending.empty() && MsUntil(pending.front().due) == 0) {
            const PendingAnswer& due = pending.front();
            log.Line("answer to=%s", PeerText(due.peer).c_str());
            sendto(ssdpFd, options.answer.data(), options.answer.size(), 0,
                   reinterpret_cast<const sockaddr*>(&due.peer), sizeof due.peer);
            pending.pop_front();
        }
        sockaddr_in peer{};
        bool toGroup = false;
        if (watched[1].revents && ReceiveRequest(ssdpFd, &peer, &toGroup)) {
            // The destination found by ReceiveRequest picks which option decides; an ignored
            // request is still logged.
            const bool answered = toGroup ? options.answerMulticast : options.answerUnicast;
            log.Line("msearch to=%s from=%s reply=%s", toGroup ? "multicast" : "unicast", PeerText(peer).c_str(),
                     answered ? "answered" : "ignored");
            if (answered)
                pending.push_back({Clock::now() + std::chrono::milliseconds(options.delayMs), peer});
        }
        if (httpFd >= 0 && watched[2].revents) {
            const int connection = accept4(httpFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                // The connection is served to the end inside the loop, so search requests wait
                // while it lasts.
                ServeHttp(connection, options, log);
                close(connection);
            }
        }
    }
    close(ssdpFd);
    if (httpFd >= 0)
        close(httpFd);
    close(stopFd);
    return 0;
}

} // namespace devsim

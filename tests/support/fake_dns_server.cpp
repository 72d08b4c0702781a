#include "tests/support/fake_dns_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace test_support {

// The responder is stored before the thread starts, so Serve never reads it unset.
bool FakeDnsServer::Start(Responder responder, std::string* error) {
    responder_ = std::move(responder);
    socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        *error = std::string("cannot bind 127.0.0.1:53: ") + std::strerror(errno);
        return false;
    }
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void FakeDnsServer::SetStrayAnswer(Responder stray) {
    stray_ = std::move(stray);
}

// The stray socket binds port 0, so the kernel gives it a port other than 53.
void FakeDnsServer::SendStray(const Bytes& query, const sockaddr_in& peer) {
    // This socket is made on first use, and only the serving thread calls this method, so it needs
    // no lock.
    if (straySocket_ < 0)
        straySocket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const Bytes answer = stray_(query);
    if (straySocket_ >= 0 && !answer.empty())
        sendto(straySocket_, answer.data(), answer.size(), 0, reinterpret_cast<const sockaddr*>(&peer),
               sizeof peer);
}

FakeDnsServer::~FakeDnsServer() {
    // Stop is set and the thread joined before the sockets close, so Serve never polls a closed
    // descriptor.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (socket_ >= 0)
        close(socket_);
    if (straySocket_ >= 0)
        close(straySocket_);
}

std::vector<Bytes> FakeDnsServer::Queries() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queries_;
}

void FakeDnsServer::Serve() {
    while (!stop_) {
        pollfd waiting{socket_, POLLIN, 0};
        // The 50 ms poll limits how long the destructor waits for the loop to notice stop_.
        if (poll(&waiting, 1, 50) <= 0)
            continue;
        uint8_t buffer[1500];
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        const ssize_t received =
            recvfrom(socket_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&peer), &peerLength);
        if (received <= 0)
            continue;
        const Bytes query(buffer, buffer + received);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The query is recorded before any reply goes out, so a test that calls Queries after
            // getting its answer finds it there.
            queries_.push_back(query);
        }
        // The stray reply is sent first, so the client sees it before the real answer from port
        // 53.
        if (stray_)
            SendStray(query, peer);
        const Bytes answer = responder_(query);
        if (!answer.empty())
            sendto(socket_, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&peer), peerLength);
    }
}

namespace dns {

Bytes AnswerHeader(const Bytes& query, uint16_t answerCount, int id) {
    Bytes packet(query.begin(), query.end());
    if (id >= 0) {
        packet[0] = static_cast<uint8_t>(id >> 8);
        packet[1] = static_cast<uint8_t>(id);
    }
    packet[2] = 0x81; // response, recursion desired
    packet[3] = 0x80; // recursion available, no error
    packet[6] = static_cast<uint8_t>(answerCount >> 8);
    packet[7] = static_cast<uint8_t>(answerCount);
    return packet;
}

void AppendRecord(Bytes* packet, uint16_t type, const Bytes& data) {
    // The record follows RFC 1035. It starts with the name pointer 0xC0 0x0C to offset 12, where
    // the question follows the 12-byte header. Then come the type, class 1, a 32-bit TTL and the
    // two-byte data length.
    const uint8_t fixed[] = {
        0xC0, 0x0C, static_cast<uint8_t>(type >> 8),        static_cast<uint8_t>(type),       0, 1, 0, 0,
        0x0E, 0x10, static_cast<uint8_t>(data.size() >> 8), static_cast<uint8_t>(data.size())};
    packet->insert(packet->end(), fixed, fixed + sizeof fixed);
    packet->insert(packet->end(), data.begin(), data.end());
}

std::string QuestionName(const Bytes& query) {
    std::string name;
    // Walks the length-prefixed labels from offset 12 up to a zero byte. For example, the bytes 3
    // l a b 2 i o 0 give "lab.io".
    for (size_t at = 12; at < query.size() && query[at] != 0; at += query[at] + 1u) {
        if (!name.empty())
            name += '.';
        name.append(reinterpret_cast<const char*>(&query[at + 1]), query[at]);
    }
    return name;
}

Bytes Labels(const std::string& dotted) {
    Bytes labels;
    size_t start = 0;
    // Each dot-separated piece becomes a length byte followed by its text, and a zero byte closes
    // the name. For example, "lab.io" gives 3 l a b 2 i o 0.
    while (start <= dotted.size()) {
        const size_t dot = dotted.find('.', start);
        const size_t end = dot == std::string::npos ? dotted.size() : dot;
        labels.push_back(static_cast<uint8_t>(end - start));
        labels.insert(labels.end(), dotted.begin() + start, dotted.begin() + end);
        start = end + 1;
    }
    labels.push_back(0);
    return labels;
}

} // namespace dns

} // namespace test_support

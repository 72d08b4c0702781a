// The one-shot DNS client: one A query over UDP, one wait, one answer. It lets the reachability probe ask a
// chosen server instead of the resolver the system is configured with.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "netenv/dns_answer.h"
#include "netenv/net_utility.h"

namespace {

constexpr size_t kMaxAnswerSize = 524;
constexpr size_t kMaxLabelLength = 63;
constexpr size_t kMaxHostNameLength = 253;
constexpr uint16_t kDnsPort = 53;

uint16_t RandomQueryId() {
    uint16_t id = 0;
    if (getrandom(&id, sizeof id, 0) != sizeof id)
        id = static_cast<uint16_t>(getpid() ^ time(nullptr));
    return id;
}

// Header (recursion desired, one question), the name as length-prefixed labels, type A, class IN. False for
// a name that cannot be written as labels (an empty label, one over 63 bytes, or too long a name); a
// trailing dot is allowed.
bool BuildQuery(const char* hostName, uint16_t id, uint8_t* query, size_t* outLength) {
    const size_t nameLength = std::strlen(hostName);
    if (nameLength == 0 || nameLength > kMaxHostNameLength + 1)
        return false;
    const uint8_t header[12] = {
        static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id), 0x01, 0x00, 0, 1, 0, 0, 0, 0, 0, 0};
    std::memcpy(query, header, sizeof header);
    size_t at = sizeof header;
    const char* label = hostName;
    while (*label) {
        const char* dot = std::strchr(label, '.');
        const size_t labelLength = dot ? static_cast<size_t>(dot - label) : std::strlen(label);
        if (labelLength == 0 || labelLength > kMaxLabelLength)
            return false;
        query[at++] = static_cast<uint8_t>(labelLength);
        std::memcpy(query + at, label, labelLength);
        at += labelLength;
        if (!dot)
            break;
        label = dot + 1;
    }
    const uint8_t tail[5] = {0, 0, 1, 0, 1}; // end of name, type A, class IN
    std::memcpy(query + at, tail, sizeof tail);
    *outLength = at + sizeof tail;
    return true;
}

// One wait for the answer (poll rather than select: the descriptor may lie beyond FD_SETSIZE).
bool WaitReadable(int socketHandle, uint32_t timeoutSeconds) {
    constexpr uint32_t kMaxSeconds = INT_MAX / 1000;
    pollfd waiting{socketHandle, POLLIN, 0};
    const uint32_t seconds = timeoutSeconds < kMaxSeconds ? timeoutSeconds : kMaxSeconds;
    return poll(&waiting, 1, static_cast<int>(seconds * 1000)) > 0 && (waiting.revents & POLLIN);
}

} // namespace

extern "C" int32_t NetUtility_DNSResolve(const char* dnsServerText, const char* hostName,
                                         uint32_t timeoutSeconds, uint32_t* outAddress) {
    if (!dnsServerText || !dnsServerText[0]) {
        std::printf("[NetUtility_DNSResolve] Need DNS server IP\r\n");
        return -1;
    }
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(kDnsPort);
    const uint16_t id = RandomQueryId();
    uint8_t query[12 + kMaxHostNameLength + 2 + 4];
    size_t queryLength = 0;
    if (!hostName || !outAddress || inet_pton(AF_INET, dnsServerText, &server.sin_addr) != 1 ||
        !BuildQuery(hostName, id, query, &queryLength)) {
        std::printf("[NetUtility_DNSResolve] Invalid argument\r\n");
        return -1;
    }

    const int socketHandle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socketHandle < 0)
        return -1;
    int32_t result = -1;
    if (sendto(socketHandle, query, queryLength, 0, reinterpret_cast<const sockaddr*>(&server),
               sizeof server) == static_cast<ssize_t>(queryLength) &&
        WaitReadable(socketHandle, timeoutSeconds)) {
        uint8_t answer[kMaxAnswerSize];
        const ssize_t received = recvfrom(socketHandle, answer, sizeof answer, 0, nullptr, nullptr);
        if (received < 0) {
            std::printf("[NetUtility_DNSResolve] recvfrom failed (%d)\r\n", errno);
        } else {
            int found = 0;
            result = DnsAnswer_FindAddress(answer, static_cast<size_t>(received), id, outAddress, &found);
        }
    }
    close(socketHandle);
    return result;
}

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

#include "devctl/porting/os_trace.h"
#include "netenv/dns_answer.h"
#include "netenv/net_utility.h"

namespace {

constexpr size_t kMaxAnswerSize = 524;
constexpr uint16_t kDnsPort = 53;

uint16_t RandomQueryId() {
    uint16_t id = 0;
    if (getrandom(&id, sizeof id, 0) != sizeof id)
        id = static_cast<uint16_t>(getpid() ^ time(nullptr));
    return id;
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
        OSTrace("[NetUtility_DNSResolve] Need DNS server IP\r\n");
        return -1;
    }
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(kDnsPort);
    const uint16_t id = RandomQueryId();
    uint8_t query[DNS_MAX_QUERY_SIZE];
    size_t queryLength = 0;
    if (!hostName || !outAddress || inet_pton(AF_INET, dnsServerText, &server.sin_addr) != 1 ||
        DnsMessage_BuildQuery(hostName, id, DNS_TYPE_A, query, &queryLength) != 0) {
        OSTrace("[NetUtility_DNSResolve] Invalid argument\r\n");
        return -1;
    }

    const int socketHandle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socketHandle < 0)
        return -1;
    int32_t result = -1;
    // Connected, the socket takes datagrams only from the server asked: a forged answer from any other
    // address or port is dropped by the kernel instead of being taken as the one answer.
    if (connect(socketHandle, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0 &&
        send(socketHandle, query, queryLength, 0) == static_cast<ssize_t>(queryLength) &&
        WaitReadable(socketHandle, timeoutSeconds)) {
        uint8_t answer[kMaxAnswerSize];
        const ssize_t received = recv(socketHandle, answer, sizeof answer, 0);
        if (received < 0) {
            OSTrace("[NetUtility_DNSResolve] recvfrom failed (%d)\r\n", errno);
        } else {
            int found = 0;
            result = DnsAnswer_FindAddress(answer, static_cast<size_t>(received), id, outAddress, &found);
        }
    }
    close(socketHandle);
    return result;
}

// The ICMP echo probe: waits until a device answers (mode 0) or until it falls silent (mode 1), one request
// a second. The server keeper uses it around reboots and to tell whether a device address is alive.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "devctl/porting/os_time.h"
#include "netenv/echo_reply.h"
#include "netenv/net_utility.h"

namespace {

constexpr size_t kRequestSize = 44; // 8 header bytes, 4 tick bytes, 32 fill bytes
constexpr uint8_t kFillByte = 0x45;
constexpr size_t kMaxReplySize = 1024;
constexpr uint32_t kSocketTimeoutMs = 1000;
constexpr uint32_t kPauseBetweenRoundsMs = 1000;
constexpr uint32_t kAliveTimeoutMs = 10000;
constexpr int32_t kNextRound = 1; // not a result: the probe goes on

struct EchoSocket {
    int handle = -1;
    // A raw socket sees every ICMP packet of the host, each with its IP header, and matches replies by our
    // identifier. A ping socket sees only the replies to its own requests, without IP header; the kernel
    // puts its own identifier into the requests.
    bool raw = false;
    uint16_t identifier = 0;
};

enum class RoundOutcome {
    ReplyFromTarget,
    ReplyFromOther,
    Silence, // nothing came back within the socket time-out
    Error,
};

uint16_t InternetChecksum(const uint8_t* data, size_t length) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < length; i += 2)
        sum += static_cast<uint32_t>((data[i] << 8) | data[i + 1]);
    if (length & 1)
        sum += static_cast<uint32_t>(data[length - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

void BuildRequest(uint16_t identifier, uint16_t sequence, uint8_t (&request)[kRequestSize]) {
    uint32_t tick = 0;
    OSTime_GetTickCount(&tick);
    std::memset(request, 0, sizeof request);
    request[0] = ICMP_ECHO;
    request[4] = static_cast<uint8_t>(identifier >> 8);
    request[5] = static_cast<uint8_t>(identifier);
    request[6] = static_cast<uint8_t>(sequence >> 8);
    request[7] = static_cast<uint8_t>(sequence);
    std::memcpy(request + 8, &tick, sizeof tick);
    std::memset(request + 12, kFillByte, kRequestSize - 12);
    const uint16_t checksum = InternetChecksum(request, sizeof request);
    request[2] = static_cast<uint8_t>(checksum >> 8);
    request[3] = static_cast<uint8_t>(checksum);
}

int32_t OpenEchoSocket(EchoSocket* echo) {
    echo->handle = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    echo->raw = echo->handle >= 0;
    if (!echo->raw)
        echo->handle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (echo->handle < 0)
        return NETUTILITY_E_NO_ICMP_SOCKET;
    echo->identifier = static_cast<uint16_t>(getpid() & 0xFFFF);
    const timeval timeout{kSocketTimeoutMs / 1000, (kSocketTimeoutMs % 1000) * 1000};
    if (setsockopt(echo->handle, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0 ||
        setsockopt(echo->handle, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0) {
        close(echo->handle);
        return NETUTILITY_E_SOCKET_OPTIONS;
    }
    return 0;
}

// Waits up to the socket time-out for an echo reply, passing over packets that are not replies to us.
RoundOutcome ReceiveReply(const EchoSocket& echo, in_addr_t target) {
    uint32_t start = 0;
    OSTime_GetTickCount(&start);
    for (;;) {
        uint32_t now = 0;
        OSTime_GetTickCount(&now);
        const uint32_t elapsed = now - start;
        if (elapsed >= kSocketTimeoutMs)
            return RoundOutcome::Silence;
        pollfd waiting{echo.handle, POLLIN, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(kSocketTimeoutMs - elapsed));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return RoundOutcome::Error;
        if (ready == 0)
            return RoundOutcome::Silence;
        uint8_t packet[kMaxReplySize];
        sockaddr_in source{};
        socklen_t sourceLength = sizeof source;
        const ssize_t received = recvfrom(echo.handle, packet, sizeof packet, MSG_DONTWAIT,
                                          reinterpret_cast<sockaddr*>(&source), &sourceLength);
        if (received < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return RoundOutcome::Error;
        }
        if (!EchoReply_IsOurs(packet, static_cast<size_t>(received), echo.raw, echo.identifier))
            continue;
        return source.sin_addr.s_addr == target ? RoundOutcome::ReplyFromTarget
                                                : RoundOutcome::ReplyFromOther;
    }
}

// Sends one request; *outSent tells whether it left. A send that times out counts as silence.
RoundOutcome SendRequest(const EchoSocket& echo, const sockaddr_in& target, uint16_t sequence,
                         bool* outSent) {
    uint8_t request[kRequestSize];
    BuildRequest(echo.identifier, sequence, request);
    *outSent = sendto(echo.handle, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&target),
                      sizeof target) == static_cast<ssize_t>(sizeof request);
    if (*outSent)
        return RoundOutcome::Silence;
    return errno == EAGAIN || errno == EWOULDBLOCK ? RoundOutcome::Silence : RoundOutcome::Error;
}

// The probe's result after one round, or kNextRound.
int32_t Judge(uint32_t mode, RoundOutcome outcome) {
    if (mode == NETUTILITY_ECHO_UNTIL_ANSWER) {
        if (outcome == RoundOutcome::ReplyFromTarget)
            return 0;
        return outcome == RoundOutcome::Error ? NETUTILITY_E_ECHO_ENDED : kNextRound;
    }
    if (outcome == RoundOutcome::ReplyFromTarget || outcome == RoundOutcome::ReplyFromOther)
        return kNextRound;
    return NETUTILITY_E_ECHO_ENDED;
}

} // namespace

extern "C" int32_t NetUtility_EchoProbe(uint32_t timeoutMs, const char* targetText, uint32_t mode) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (!targetText || inet_pton(AF_INET, targetText, &target.sin_addr) != 1 ||
        (mode != NETUTILITY_ECHO_UNTIL_ANSWER && mode != NETUTILITY_ECHO_UNTIL_SILENT))
        return NETUTILITY_E_BAD_ARGUMENT;
    EchoSocket echo;
    int32_t result = OpenEchoSocket(&echo);
    if (result != 0)
        return result;

    uint32_t start = 0;
    OSTime_GetTickCount(&start);
    for (uint16_t sequence = 0;; ++sequence) {
        bool sent = false;
        RoundOutcome outcome = SendRequest(echo, target, sequence, &sent);
        uint32_t now = 0;
        OSTime_GetTickCount(&now);
        if (now - start > timeoutMs) {
            result = NETUTILITY_E_ECHO_TIMEOUT;
            break;
        }
        if (sent)
            outcome = ReceiveReply(echo, target.sin_addr.s_addr);
        result = Judge(mode, outcome);
        if (result != kNextRound)
            break;
        OSSleep(kPauseBetweenRoundsMs);
    }
    close(echo.handle);
    return result;
}

extern "C" int32_t NetUtility_IsAlive(uint32_t address) {
    char text[INET_ADDRSTRLEN];
    in_addr value{};
    value.s_addr = address;
    inet_ntop(AF_INET, &value, text, sizeof text);
    return NetUtility_EchoProbe(kAliveTimeoutMs, text, NETUTILITY_ECHO_UNTIL_ANSWER);
}

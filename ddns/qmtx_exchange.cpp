// One exchange with the maker service over TCP: connect, read the greeting with its salt, send one encoded
// request line, read the answer until the service closes. The whole exchange has one time budget; every wait
// gets what is left of it.
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ddns/ddns_client_context.h"
#include "devctl/porting/os_time.h"
#include "devctl/porting/os_trace.h"

namespace {

// Reads more than the 11-byte greeting, so a longer greeting shows up as a wrong count instead of
// being cut to a valid-looking one.
constexpr uint32_t kGreetingReadSize = 15;
// Up to 100 pauses of 100 ms, about 10 seconds, while send makes no progress; the budget may end
// the wait sooner.
constexpr uint32_t kSendPauseMs = 100;
constexpr uint32_t kMaxSendPauses = 100;

// Tick counts are unsigned 32-bit values, so the differences taken below stay right when the
// counter wraps.
uint32_t NowMs() {
    uint32_t now = 0;
    OSTime_GetTickCount(&now);
    return now;
}

// The exchange's clock: the budget and what is left of it.
struct Budget {
    uint32_t startMs;
    uint32_t totalMs;
    bool Expired() const { return NowMs() - startMs > totalMs; }
    int LeftMs() const {
        const uint32_t used = NowMs() - startMs;
        // Never negative. Used 20500 of 20000 ms gives 0, so poll returns at once instead of
        // waiting without limit, as a negative time-out would make it.
        return used >= totalMs ? 0 : static_cast<int>(totalMs - used);
    }
};

// Waits until the socket is ready for `events` within what is left; 1 ready, 0 time-out, -1 error.
int WaitFor(int socket, short events, const Budget& budget) {
    pollfd entry = {socket, events, 0};
    int ready;
    // A poll cut short by a signal is retried with the time left, which is recomputed each round.
    do {
        ready = poll(&entry, 1, budget.LeftMs());
    } while (ready < 0 && errno == EINTR);
    return ready < 0 ? -1 : ready > 0 ? 1 : 0;
}

bool WouldBlock() {
    // EINTR counts here with the would-block codes, so an interrupted call is simply tried again.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

// A non-blocking TCP socket connected to address:port within the budget; -1 when it could not connect.
int DDNSClient_SocketConnect(uint32_t address, uint16_t port, const Budget& budget) {
    // Non-blocking, so the connect can be bounded by the budget through poll.
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
        return -1;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = address;
    // EINPROGRESS is the normal answer of a non-blocking connect and means it is still under way.
    if (connect(s, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0 && errno != EINPROGRESS) {
        close(s);
        return -1;
    }
    int error = 0;
    socklen_t length = sizeof error;
    // The socket becomes writable when the connect has ended either way. SO_ERROR tells which: a
    // refused connection leaves a nonzero error.
    if (WaitFor(s, POLLOUT, budget) != 1 || getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
        error) {
        close(s);
        return -1;
    }
    return s;
}

// Reads the greeting; its first ten characters become the client's salt.
int32_t DDNSClient_GnuDIP_TCP_ReceiveSalt(DDNSClient* client, int s, const Budget& budget) {
    char greeting[kGreetingReadSize + 1];
    for (;;) {
        const int ready = WaitFor(s, POLLIN, budget);
        if (ready == 0) {
            OSTrace("[DDNSClient_GnuDIP_TCP_ReceiveSalt] select timeout\r\n");
            return DDNS_E_NETWORK;
        }
        // A poll error forces the failure path below, which traces errno.
        const ssize_t count = ready < 0 ? -1 : recv(s, greeting, kGreetingReadSize, 0);
        // A readiness that brings no data is waited for again.
        if (count < 0 && ready > 0 && WouldBlock())
            continue;
        if (count < 0) {
            OSTrace("[DDNSClient_GnuDIP_TCP_ReceiveSalt] Receive response failed with Error Code: %8x\r\n",
                    static_cast<unsigned>(errno));
            return DDNS_E_NETWORK;
        }
        // A single read must bring exactly 11 bytes; a greeting split over two reads is refused.
        if (!DDNSClient_IsGreeting(greeting, static_cast<uint32_t>(count)))
            return DDNS_E_NETWORK;
        // Stored before the request is composed, so the line is built with this exchange's salt.
        memcpy(client->salt, greeting, DDNS_SALT_LENGTH);
        client->salt[DDNS_SALT_LENGTH] = '\0';
        return DDNS_OK;
    }
}

int32_t DDNSClient_Send(int s, const char* data, uint32_t length, const Budget& budget) {
    uint32_t sent = 0;
    uint32_t pauses = 0;
    while (sent < length) {
        // A time-out here is not fatal: send is tried anyway, and a would-block then counts as a
        // pause.
        if (WaitFor(s, POLLOUT, budget) < 0) {
            OSTrace("[DDNSClient_Send] select failed\r\n");
            return DDNS_E_NETWORK;
        }
        // MSG_NOSIGNAL makes a peer that has closed show up as an error instead of raising
        // SIGPIPE.
        const ssize_t count = send(s, data + sent, length - sent, MSG_NOSIGNAL);
        if (count < 0 && !WouldBlock()) {
            OSTrace("[DDNSClient_Send] Sent failed with Error Code: %d\r\n", errno);
            return DDNS_E_NETWORK;
        }
        if (count <= 0) {
            if (++pauses > kMaxSendPauses || budget.Expired())
                return DDNS_E_NETWORK;
            OSSleep(kSendPauseMs);
            continue;
        }
        sent += static_cast<uint32_t>(count);
    }
    return DDNS_OK;
}

// Reads until the service closes or the response buffer is full; the text stays NUL-terminated.
int32_t DDNSClient_Receive(DDNSClient* client, int s, const Budget& budget) {
    uint32_t held = 0;
    // One byte is kept for the NUL: 5839 bytes of answer at most. A full buffer ends the loop with
    // success, and the rest is left unread.
    const uint32_t room = sizeof client->response - 1;
    while (held < room) {
        const int ready = WaitFor(s, POLLIN, budget);
        // A time-out or poll error both give DDNS_E_RECEIVE, which the register operation answers
        // with a DNS check.
        if (ready <= 0) {
            OSTrace("[DDNSClient_Receive] select failed\r\n");
            return DDNS_E_RECEIVE;
        }
        const ssize_t count = recv(s, client->response + held, room - held, 0);
        if (count < 0 && WouldBlock())
            continue;
        if (count < 0) {
            OSTrace("[DDNSClient_Receive] receive data fail with error code %d\r\n", errno);
            return DDNS_E_RECEIVE;
        }
        // The service closing the connection is the normal end of the answer.
        if (count == 0)
            break;
        held += static_cast<uint32_t>(count);
        // Terminated after every read, so even a partial answer is valid text.
        client->response[held] = '\0';
    }
    return DDNS_OK;
}

// The request line of `type`, encoded and ended with CR LF.
int32_t EncodeRequest(DDNSClient* client, int type, char* encoded, uint32_t* encodedLength) {
    char line[QMTX_LINE_SIZE];
    int32_t result = DDNS_E_INVALIDARG;
    if (type == QMTX_REQUEST_CHECKIP)
        result = DDNSClient_ComposeQMTXCheckIPRequest(client, line, sizeof line);
    else if (type == QMTX_REQUEST_REGISTER)
        result = DDNSClient_ComposeQMTXRegisterRequest(client, line, sizeof line);
    else if (type == QMTX_REQUEST_KEY)
        result = DDNSClient_ComposeQMTXRequestKeyRequest(client, line, sizeof line);
    if (result != DDNS_OK) {
        OSTrace("[DDNSClient_Communicate_QMTX_TCP] compose request string failed\r\n");
        return DDNS_E_INVALIDARG;
    }
    // The last two bytes of the buffer are kept for the CR LF added after the encoded text.
    uint32_t size = QMTX_ENCODED_SIZE - 2;
    const int32_t written = TARSStrCodec_Encode(line, static_cast<uint32_t>(strlen(line)), encoded, &size);
    // Wiped on every path past the encoder, since the line held the key.
    memset(line, 0, sizeof line); // it held the key
    // On this code, size has been set to the size the codec would need.
    if (written == STRCODEC_E_OUTPUT_SIZE) {
        OSTrace("[DDNSClient_Communicate_QMTX_TCP] Encode:Require output size = %u\r\n", size);
        return DDNS_E_INVALIDARG;
    }
    if (written < 0) {
        OSTrace("[DDNSClient_Communicate_QMTX_TCP] TARSStrCodec_Encode failed with Encode error = %x\r\n",
                static_cast<unsigned>(written));
        return DDNS_E_INVALIDARG;
    }
    // Copies CR, LF and the NUL; the length counts only CR and LF.
    memcpy(encoded + written, "\r\n", 3);
    *encodedLength = static_cast<uint32_t>(written) + 2;
    return DDNS_OK;
}

// The steps after the connect, each only while the budget lasts.
int32_t Converse(DDNSClient* client, int s, int type, const Budget& budget) {
    static const char* const kTimeout = "[DDNSClient_Communicate_QMTX_TCP] timeout after connect\r\n";
    // The connect may already have used the whole budget.
    if (budget.Expired()) {
        OSTrace("%s", kTimeout);
        return DDNS_E_NETWORK;
    }
    if (DDNSClient_GnuDIP_TCP_ReceiveSalt(client, s, budget) != DDNS_OK) {
        OSTrace("[DDNSClient_Communicate_QMTX_TCP] recv salt failed\r\n");
        return DDNS_E_NETWORK;
    }
    char encoded[QMTX_ENCODED_SIZE];
    uint32_t length = 0;
    int32_t result = EncodeRequest(client, type, encoded, &length);
    if (result != DDNS_OK)
        return result;
    if (budget.Expired()) {
        OSTrace("%s", kTimeout);
        return DDNS_E_NETWORK;
    }
    result = DDNSClient_Send(s, encoded, length, budget);
    if (result != DDNS_OK)
        return result;
    if (budget.Expired()) {
        OSTrace("%s", kTimeout);
        return DDNS_E_NETWORK;
    }
    return DDNSClient_Receive(client, s, budget);
}

} // namespace

int32_t DDNSClient_DNSresolve(const char* host, uint32_t* outAddress) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // An empty name is refused before the lookup. Only the first address found is used.
    if (!host || !host[0] || getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return DDNS_FAIL;
    *outAddress = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return DDNS_OK;
}

int32_t DDNSClient_Communicate_QMTX_TCP(DDNSClient* client, const char* serverName, uint16_t port,
                                        uint32_t timeoutSeconds, int requestType) {
    if (!client || !serverName || !serverName[0]) {
        OSTrace("[DDNSClient_Communicate_QMTX_TCP] Invalid arguments\r\n");
        return DDNS_E_INVALIDARG;
    }
    if (requestType < QMTX_REQUEST_CHECKIP || requestType > QMTX_REQUEST_KEY) {
        OSTrace("[DDNSClient_Communicate_QMTX_TCP] Invalid request type: %d\r\n", requestType);
        return DDNS_E_INVALIDARG;
    }
    uint32_t address = 0;
    // A failed lookup is reported as an invalid argument, not as a network error.
    if (DDNSClient_DNSresolve(serverName, &address) != DDNS_OK) {
        OSTrace("[DDNSClient_Communicate_QMTX_TCP] DNS resolve failed: %s\r\n", serverName);
        return DDNS_E_INVALIDARG;
    }
    // Cleared before the connect, so every failure leaves an empty answer.
    memset(client->response, 0, sizeof client->response);
    // The budget starts after the name lookup, so the lookup's time is not counted: 30 seconds
    // gives 30000 ms.
    const Budget budget = {NowMs(), timeoutSeconds * 1000};
    const int s = DDNSClient_SocketConnect(address, port, budget);
    if (s < 0) {
        OSTrace("[DDNSClient_Communicate_QMTX_TCP] connect failed\r\n");
        return DDNS_E_NETWORK;
    }
    const int32_t result = Converse(client, s, requestType, budget);
    // The socket is closed whatever Converse returned.
    close(s);
    return result;
}

// Plain BSD socket calls with porting-layer results.
#include "devctl/porting/os_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "base/os_result.h"

namespace {

// EAGAIN and EWOULDBLOCK may be distinct values on some systems, so both are tested.
bool WouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

bool SetOption(int fd, int level, int name, const void* value, socklen_t length) {
    return setsockopt(fd, level, name, value, length) == 0;
}

bool SetReuseAddress(int fd) {
    int on = 1;
    return SetOption(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

bool IsNonBlocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_NONBLOCK) != 0;
}

// The getsockopt result is not checked: if it fails, family stays AF_UNSPEC and
// OSSocket_BindListen takes the IPv4 branch.
int Family(int fd) {
    int family = AF_UNSPEC;
    socklen_t length = sizeof family;
    getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &family, &length);
    return family;
}

// A UDP socket that shares `listener`'s local address and takes only `sender`'s datagrams from now on.
// Binding beside the listener needs SO_REUSEADDR on both.
int32_t ConnectToSender(int listener, const sockaddr_storage& sender, socklen_t senderLength, int* outFd) {
    // The new socket is bound to exactly the address and port the listener holds, found through
    // getsockname, so replies leave from the port the client sent to.
    sockaddr_storage local{};
    socklen_t localLength = sizeof local;
    if (getsockname(listener, reinterpret_cast<sockaddr*>(&local), &localLength) != 0)
        return OS_E_ACCEPT_RECVFROM;
    // The new socket copies the listener's blocking mode, as OSSocket_Accept does for TCP.
    int type = SOCK_DGRAM | SOCK_CLOEXEC | (IsNonBlocking(listener) ? SOCK_NONBLOCK : 0);
    int fd = socket(local.ss_family, type, 0);
    if (fd < 0)
        return OS_E_SOCKET_CREATE;
    // On any failure after socket() the descriptor is closed here, and *outFd is written only on
    // success.
    if (!SetReuseAddress(fd) || bind(fd, reinterpret_cast<sockaddr*>(&local), localLength) != 0) {
        close(fd);
        return OS_E_BIND_LISTEN;
    }
    // Once connected, a UDP socket takes only datagrams from that sender, and its send and recv
    // need no address.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&sender), senderLength) != 0) {
        close(fd);
        return OS_E_CONNECT;
    }
    *outFd = fd;
    return OS_OK;
}

bool IsDottedQuad(const char* text) {
    int parts = 0;
    const char* cursor = text;
    for (;;) {
        unsigned value = 0;
        int digits = 0;
        for (; std::isdigit(static_cast<unsigned char>(*cursor)); ++cursor, ++digits) {
            value = value * 10 + static_cast<unsigned>(*cursor - '0');
            if (value > 255)
                return false;
        }
        if (digits == 0)
            return false;
        ++parts;
        if (*cursor == '\0')
            return parts == 4;
        if (*cursor != '.' || parts == 4)
            return false;
        ++cursor;
    }
}

// Hexadecimal digits and colons, with at least one colon: a text of hexadecimal digits alone ("deadbeef",
// "cafe1234") is a host name that must go to the resolver, not an address.
bool IsIPv6Text(const char* text) {
    bool hasColon = false;
    for (const char* cursor = text; *cursor != '\0'; ++cursor) {
        if (*cursor == ':')
            hasColon = true;
        else if (!std::isxdigit(static_cast<unsigned char>(*cursor)))
            return false;
    }
    return hasColon;
}

} // namespace

int32_t OSSocket_Create(OSSocketHandle* outSocket, int datagram, int nonBlocking, int reuseAddress,
                        int lingerZero, int ipv6) {
    if (outSocket == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outSocket = OS_INVALID_SOCKET;
    // Close-on-exec is always set, so a started program does not inherit the socket.
    int type = (datagram ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0);
    int fd = socket(ipv6 ? AF_INET6 : AF_INET, type, 0);
    if (fd < 0)
        return OS_E_SOCKET_CREATE;
    // A zero linger makes close send a reset at once instead of lingering in TIME_WAIT.
    linger noLinger{1, 0};
    // If either requested option fails, the socket is closed and *outSocket stays
    // OS_INVALID_SOCKET.
    if ((reuseAddress && !SetReuseAddress(fd)) ||
        (lingerZero && !SetOption(fd, SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger))) {
        close(fd);
        return OS_E_SOCKET_CREATE;
    }
    *outSocket = fd;
    return OS_OK;
}

int32_t OSSocket_Close(OSSocketHandle* socketHandle) {
    if (socketHandle == nullptr)
        return OS_E_BAD_ARGUMENT;
    // Because the handle is reset to OS_INVALID_SOCKET, a second close on the same handle does
    // nothing.
    if (*socketHandle != OS_INVALID_SOCKET)
        close(*socketHandle);
    *socketHandle = OS_INVALID_SOCKET;
    return OS_OK;
}

int32_t OSSocket_Connect(OSSocketHandle socketHandle, const struct sockaddr* address,
                         socklen_t addressLength) {
    // EINPROGRESS is the normal answer of a non-blocking connect. After EINTR the connection goes
    // on in the background, so both count as started, and the caller learns the outcome later,
    // when the socket becomes writable.
    if (connect(socketHandle, address, addressLength) == 0 || errno == EINPROGRESS || errno == EINTR)
        return OS_OK;
    return OS_E_CONNECT;
}

int32_t OSSocket_BindListen(OSSocketHandle socketHandle, uint16_t port, int backlog) {
    sockaddr_storage local{};
    socklen_t length = 0;
    if (Family(socketHandle) == AF_INET6) {
        auto* address = reinterpret_cast<sockaddr_in6*>(&local);
        address->sin6_family = AF_INET6;
        address->sin6_port = htons(port);
        // Port 0 asks the system for a free port, and such a listener is reachable only from this
        // host. A fixed port listens on all addresses.
        address->sin6_addr = port == 0 ? in6addr_loopback : in6addr_any;
        length = sizeof *address;
    } else {
        auto* address = reinterpret_cast<sockaddr_in*>(&local);
        address->sin_family = AF_INET;
        address->sin_port = htons(port);
        address->sin_addr.s_addr = htonl(port == 0 ? INADDR_LOOPBACK : INADDR_ANY);
        length = sizeof *address;
    }
    // A bind failure and a listen failure give the same code. The socket is not closed here; it
    // stays the caller's to close.
    if (bind(socketHandle, reinterpret_cast<sockaddr*>(&local), length) != 0 ||
        listen(socketHandle, backlog) != 0)
        return OS_E_BIND_LISTEN;
    return OS_OK;
}

int32_t OSSocket_Accept(OSSocketHandle socketHandle, OSSocketHandle* outSocket,
                        struct sockaddr_storage* outAddress) {
    if (outSocket == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outSocket = OS_INVALID_SOCKET;
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    // The accepted socket blocks or not as its listener does, so a non-blocking server stays non-blocking.
    int flags = SOCK_CLOEXEC | (IsNonBlocking(socketHandle) ? SOCK_NONBLOCK : 0);
    int fd = accept4(socketHandle, reinterpret_cast<sockaddr*>(&peer), &length, flags);
    if (fd < 0)
        return WouldBlock(errno) ? OS_SOCKET_WOULD_BLOCK : OS_E_ACCEPT_RECVFROM;
    if (outAddress != nullptr)
        *outAddress = peer;
    *outSocket = fd;
    return OS_OK;
}

int32_t OSSocket_Send(OSSocketHandle socketHandle, const void* buffer, uint32_t length, uint32_t* outCount) {
    if (outCount == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outCount = 0;
    ssize_t sent;
    do {
        // MSG_NOSIGNAL: a peer that went away is a failed send, not a SIGPIPE that ends the program.
        sent = send(socketHandle, buffer, length, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    // A send that would block returns OS_OK with *outCount 0, so callers must check the count and
    // not only the result. A partial send is also possible.
    if (sent < 0)
        return WouldBlock(errno) ? OS_OK : OS_E_SEND_RECV;
    *outCount = static_cast<uint32_t>(sent);
    return OS_OK;
}

int32_t OSSocket_Recv(OSSocketHandle socketHandle, void* buffer, uint32_t length, uint32_t* outCount) {
    if (outCount == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outCount = 0;
    ssize_t received;
    do {
        received = recv(socketHandle, buffer, length, 0);
    } while (received < 0 && errno == EINTR);
    if (received < 0)
        return WouldBlock(errno) ? OS_OK : OS_E_SEND_RECV;
    // A zero-byte read for a non-empty buffer means the peer shut down in order. A request for 0
    // bytes returns OS_OK with a count of 0.
    if (received == 0 && length != 0)
        return OS_E_PEER_CLOSED;
    *outCount = static_cast<uint32_t>(received);
    return OS_OK;
}

int32_t OSSocket_SendTo(OSSocketHandle socketHandle, const struct sockaddr* address, socklen_t addressLength,
                        const void* data, uint32_t length) {
    // Unlike the other calls here, sendto is not retried after EINTR, so an interrupted send
    // reports OS_E_SENDTO.
    if (sendto(socketHandle, data, length, MSG_NOSIGNAL, address, addressLength) < 0)
        return OS_E_SENDTO;
    return OS_OK;
}

int32_t OSSocket_RecvFrom(OSSocketHandle socketHandle, OSSocketHandle* outConnected,
                          struct sockaddr_storage* outAddress, void* buffer, uint32_t* inOutSize) {
    if (inOutSize == nullptr)
        return OS_E_BAD_ARGUMENT;
    if (outConnected != nullptr)
        *outConnected = OS_INVALID_SOCKET;
    sockaddr_storage sender{};
    socklen_t senderLength = sizeof sender;
    ssize_t received;
    do {
        // A datagram longer than *inOutSize is cut to fit and the rest is lost. *inOutSize then
        // holds only the bytes copied.
        received = recvfrom(socketHandle, buffer, *inOutSize, 0, reinterpret_cast<sockaddr*>(&sender),
                            &senderLength);
    } while (received < 0 && errno == EINTR);
    if (received < 0) {
        *inOutSize = 0;
        return WouldBlock(errno) ? OS_SOCKET_WOULD_BLOCK : OS_E_ACCEPT_RECVFROM;
    }
    *inOutSize = static_cast<uint32_t>(received);
    if (outAddress != nullptr)
        *outAddress = sender;
    // An empty datagram still fills *outAddress and *inOutSize before reporting OS_E_PEER_CLOSED,
    // and no connected socket is made for it.
    if (received == 0)
        return OS_E_PEER_CLOSED;
    if (outConnected == nullptr)
        return OS_OK;
    // When asked for, each received datagram yields a new connected socket, which the caller must
    // close with OSSocket_Close.
    return ConnectToSender(socketHandle, sender, senderLength, outConnected);
}

int OSSocket_IsAddressText(const char* text) {
    if (text == nullptr)
        return 0;
    size_t length = std::strlen(text);
    if (length < 7 || length > 39)
        return 0;
    return std::strchr(text, '.') != nullptr ? IsDottedQuad(text) : IsIPv6Text(text);
}

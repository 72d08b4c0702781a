#include "discovery/drm_sockets.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "base/os_result.h"
#include "discovery/drm_result.h"
#include "platform/network_adapters.h"

namespace {

// A large site answers one search with a burst: every device replies to each of the three requests at
// nearly the same moment. The socket must hold the whole burst until the worker's next cycle drains it,
// else the kernel drops the overflow and devices silently go missing. The kernel charges each queued
// datagram with its buffer and bookkeeping (a small reply costs about 1 to 4 KiB depending on the driver),
// not with its 150 bytes, so the room is sized per datagram at the high end of that.
constexpr int kBurstDevices = 1000;
constexpr int kRequestsPerSearch = 3;
constexpr int kKernelBytesPerDatagram = 4096;
constexpr int kReceiveBufferBytes = kBurstDevices * kRequestsPerSearch * kKernelBytesPerDatagram;

bool IsSkippedAdapter(uint32_t type) {
    return type == PLATFORM_IFTYPE_PPP || type == PLATFORM_IFTYPE_LOOPBACK;
}

// SO_RCVBUFFORCE passes the system's limit when the process may administer the network; otherwise
// SO_RCVBUF gives as much as the limit allows. A smaller buffer is not a set-up failure: the worker still
// drains it every cycle.
void SizeReceiveBuffer(int fd) {
    int bytes = kReceiveBufferBytes;
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

// Bound to one local address, a socket's broadcasts to 255.255.255.255 leave through the interface that owns
// that address, so every adapter's LAN gets its own request and its devices answer to that socket. Every
// socket allows the address to be reused: the per-address sockets and the broadcast socket share the port.
// The broadcast socket (address 0) also reports each datagram's arrival interface.
int32_t OpenBoundSocket(uint32_t address, uint16_t localPort, OSSocketHandle* outSocket) {
    OSSocketHandle fd = OS_INVALID_SOCKET;
    if (OSSocket_Create(&fd, 1, 1, 1, 0, 0) != 0)
        return DRM_FAIL;
    int on = 1;
    if (address == htonl(INADDR_ANY) && setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0) {
        OSSocket_Close(&fd);
        return DRM_FAIL;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = address;
    local.sin_port = htons(localPort);
    if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        OSSocket_Close(&fd);
        return DRM_FAIL;
    }
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        const int32_t result = errno == EACCES ? DRM_E_PORT_DENIED : DRM_FAIL;
        OSSocket_Close(&fd);
        return result;
    }
    SizeReceiveBuffer(fd);
    *outSocket = fd;
    return DRM_OK;
}

} // namespace

int32_t DRMSockets_OpenForAdapters(DRMSocketTable* table, const PlatformAdapter* adapters,
                                   uint32_t adapterCount, uint16_t localPort) {
    for (OSSocketHandle& fd : table->sockets)
        fd = OS_INVALID_SOCKET;
    table->broadcastSocket = OS_INVALID_SOCKET;
    std::memset(table->interfaceIndexes, 0, sizeof table->interfaceIndexes);
    table->slotsInUse = 0;
    uint32_t addressCount = 0;
    for (uint32_t a = 0; a < adapterCount; ++a) {
        for (uint32_t i = 0; i < adapters[a].addressCount; ++i) {
            if (adapters[a].addresses[i].address != 0)
                ++addressCount;
        }
    }
    if (addressCount > DRM_MAX_SOCKETS)
        return DRM_FAIL;
    table->slotsInUse = addressCount;

    uint32_t nextSlot = 0;
    for (uint32_t a = 0; a < adapterCount; ++a) {
        if (IsSkippedAdapter(adapters[a].type))
            continue;
        for (uint32_t i = 0; i < adapters[a].addressCount; ++i) {
            uint32_t address = adapters[a].addresses[i].address;
            if (address == 0)
                continue;
            const int32_t result = OpenBoundSocket(address, localPort, &table->sockets[nextSlot]);
            if (result != DRM_OK) {
                DRMSockets_Close(table);
                return result;
            }
            table->interfaceIndexes[nextSlot] = adapters[a].interfaceIndex;
            ++nextSlot;
        }
    }
    if (nextSlot == 0)
        return DRM_OK; // nothing is searched, so no reply can come
    const int32_t result = OpenBoundSocket(htonl(INADDR_ANY), localPort, &table->broadcastSocket);
    if (result != DRM_OK)
        DRMSockets_Close(table);
    return result;
}

int32_t DRMSockets_Open(DRMSocketTable* table, uint16_t localPort) {
    PlatformAdapter* adapters = nullptr;
    uint32_t adapterCount = 0;
    if (Platform_GetAdapters(&adapters, &adapterCount) != 0) {
        for (OSSocketHandle& fd : table->sockets)
            fd = OS_INVALID_SOCKET;
        table->broadcastSocket = OS_INVALID_SOCKET;
        table->slotsInUse = 0;
        return DRM_FAIL;
    }
    int32_t result = DRMSockets_OpenForAdapters(table, adapters, adapterCount, localPort);
    Platform_FreeAdapters(&adapters, adapterCount);
    return result;
}

uint32_t DRMSockets_UnprivilegedPortStart(void) {
    constexpr uint32_t kDefaultStart = 1024;
    std::ifstream file("/proc/sys/net/ipv4/ip_unprivileged_port_start");
    uint32_t start = kDefaultStart;
    file >> start;
    return start;
}

void DRMSockets_Close(DRMSocketTable* table) {
    for (OSSocketHandle& fd : table->sockets)
        OSSocket_Close(&fd);
    OSSocket_Close(&table->broadcastSocket);
}

int32_t DRMSockets_ReceiveBroadcast(OSSocketHandle broadcastSocket, void* buffer, uint32_t* inOutLength,
                                    sockaddr_in* outSource, uint32_t* outInterfaceIndex) {
    iovec data{buffer, *inOutLength};
    alignas(cmsghdr) uint8_t control[CMSG_SPACE(sizeof(in_pktinfo))];
    msghdr message{};
    message.msg_name = outSource;
    message.msg_namelen = sizeof *outSource;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t received = recvmsg(broadcastSocket, &message, 0);
    if (received < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? OS_SOCKET_WOULD_BLOCK : DRM_FAIL;
    *inOutLength = static_cast<uint32_t>(received);
    *outInterfaceIndex = 0;
    for (cmsghdr* item = CMSG_FIRSTHDR(&message); item; item = CMSG_NXTHDR(&message, item)) {
        if (item->cmsg_level == IPPROTO_IP && item->cmsg_type == IP_PKTINFO) {
            in_pktinfo info{};
            std::memcpy(&info, CMSG_DATA(item), sizeof info);
            *outInterfaceIndex = static_cast<uint32_t>(info.ipi_ifindex);
        }
    }
    return DRM_OK;
}

int32_t DRMSockets_SlotOfInterface(const DRMSocketTable* table, uint32_t interfaceIndex) {
    for (uint32_t slot = 0; slot < table->slotsInUse; ++slot) {
        if (table->sockets[slot] != OS_INVALID_SOCKET && table->interfaceIndexes[slot] == interfaceIndex)
            return static_cast<int32_t>(slot);
    }
    return -1;
}

int32_t DRMSockets_SendTo(OSSocketHandle socketHandle, const sockaddr_in* destination, const void* data,
                          size_t length) {
    ssize_t sent = sendto(socketHandle, data, length, 0, reinterpret_cast<const sockaddr*>(destination),
                          sizeof *destination);
    if (sent >= 0)
        return DRM_OK;
    return (errno == EAGAIN || errno == EWOULDBLOCK) ? OS_SOCKET_WOULD_BLOCK : DRM_E_SEND;
}

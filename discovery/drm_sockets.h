/* The discovery module's sockets: one UDP socket per local IPv4 address, all bound to the same local port,
 * with broadcast allowed, which send the searches and take the unicast replies; beside them one socket
 * bound to every address on that port, which takes the replies that devices send by broadcast (Linux
 * delivers a datagram to 255.255.255.255 to no socket bound to a unicast address) and tells on which
 * interface each came in. The worker thread owns them while the module lives. */
#ifndef SETROVA_DRM_SOCKETS_H
#define SETROVA_DRM_SOCKETS_H

#include <netinet/in.h>
#include <stddef.h>
#include <stdint.h>

#include "devctl/porting/os_socket.h"
#include "platform/network_adapters.h"

#ifdef __cplusplus
extern "C" {
#endif

#define DRM_MAX_SOCKETS 20

typedef struct DRMSocketTable {
    OSSocketHandle sockets[DRM_MAX_SOCKETS];    /* OS_INVALID_SOCKET where no socket was opened */
    uint32_t interfaceIndexes[DRM_MAX_SOCKETS]; /* the interface of each opened socket's address */
    uint32_t slotsInUse; /* every local IPv4 address other than 0.0.0.0, PPP and loopback included */
    OSSocketHandle broadcastSocket; /* bound to 0.0.0.0 and the local port; open when any slot is */
} DRMSocketTable;

/* Opens a socket for every address of every adapter but PPP and loopback ones, bound to that address and
 * localPort. DRM_FAIL without the adapter list, with more than 20 addresses, or when any socket cannot be
 * set up; DRM_E_PORT_DENIED when the system refuses the port for lack of privilege. Nothing is left open
 * on failure. Close with DRMSockets_Close. */
int32_t DRMSockets_Open(DRMSocketTable* table, uint16_t localPort);
/* The same over an adapter list the caller already holds. */
int32_t DRMSockets_OpenForAdapters(DRMSocketTable* table, const PlatformAdapter* adapters,
                                   uint32_t adapterCount, uint16_t localPort);
void DRMSockets_Close(DRMSocketTable* table);

/* The lowest port a process without CAP_NET_BIND_SERVICE may bind in this network namespace (1024 unless the
 * administrator changed it). */
uint32_t DRMSockets_UnprivilegedPortStart(void);

/* Takes one waiting datagram from the broadcast socket: its bytes (cut at *inOutLength, which then holds the
 * length taken), its source and the index of the interface it came in on. DRM_OK, OS_SOCKET_WOULD_BLOCK
 * when none waits, DRM_FAIL on any other error. */
int32_t DRMSockets_ReceiveBroadcast(OSSocketHandle broadcastSocket, void* buffer, uint32_t* inOutLength,
                                    struct sockaddr_in* outSource, uint32_t* outInterfaceIndex);
/* The first slot whose socket sits on the interface with this index, or -1 when none does. */
int32_t DRMSockets_SlotOfInterface(const DRMSocketTable* table, uint32_t interfaceIndex);

/* Sends one datagram. DRM_OK when sent, OS_SOCKET_WOULD_BLOCK when the socket's send buffer is full,
 * DRM_E_SEND on any other error. */
int32_t DRMSockets_SendTo(OSSocketHandle socketHandle, const struct sockaddr_in* destination,
                          const void* data, size_t length);

#ifdef __cplusplus
}
#endif

#endif

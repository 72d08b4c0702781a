/* Plain socket calls with porting-layer results (os_result.h). */
#ifndef SETROVA_OS_SOCKET_H
#define SETROVA_OS_SOCKET_H

#include <stdint.h>
#include <sys/socket.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int OSSocketHandle;
#define OS_INVALID_SOCKET (-1)

/* TCP or UDP, IPv4 or IPv6, with the chosen options; 0x80070074 on failure. Close with OSSocket_Close. */
int32_t OSSocket_Create(OSSocketHandle* outSocket, int datagram, int nonBlocking, int reuseAddress,
                        int lingerZero, int ipv6);
/* Closes the socket if valid and sets it to OS_INVALID_SOCKET; 0. */
int32_t OSSocket_Close(OSSocketHandle* socketHandle);
/* Starts a connect; one that would block counts as started (0); other errors 0x80070076. */
int32_t OSSocket_Connect(OSSocketHandle socketHandle, const struct sockaddr* address, socklen_t addressLength);
/* Binds to 127.0.0.1 when port is 0, else to every address at the port, then listens; 0x8007007A. */
int32_t OSSocket_BindListen(OSSocketHandle socketHandle, uint16_t port, int backlog);
/* 0x70071 when nothing is waiting, 0x80070078 on error. */
int32_t OSSocket_Accept(OSSocketHandle socketHandle, OSSocketHandle* outSocket,
                        struct sockaddr_storage* outAddress);
/* Would block: 0 with a count of 0. Receive of 0 bytes: 0x80070071. Other errors: 0x80070072. */
int32_t OSSocket_Send(OSSocketHandle socketHandle, const void* buffer, uint32_t length, uint32_t* outCount);
int32_t OSSocket_Recv(OSSocketHandle socketHandle, void* buffer, uint32_t length, uint32_t* outCount);
/* 0x80070079 on failure. */
int32_t OSSocket_SendTo(OSSocketHandle socketHandle, const struct sockaddr* address, socklen_t addressLength,
                        const void* data, uint32_t length);
/* Receives one datagram into buffer (*inOutSize in: room, out: bytes) and creates a new UDP socket connected
 * to its sender (OS_INVALID_SOCKET when outConnected is NULL it is not made). 0x70071 when nothing is
 * waiting, 0x80070071 on an empty datagram, 0x80070078 on other errors. */
int32_t OSSocket_RecvFrom(OSSocketHandle socketHandle, OSSocketHandle* outConnected,
                          struct sockaddr_storage* outAddress, void* buffer, uint32_t* inOutSize);
/* True for an IPv4 dotted quad (exactly four parts, each below 256) or an IPv6 text (hexadecimal digits and
 * ":", no "."), 7 to 39 characters. */
int OSSocket_IsAddressText(const char* text);

#ifdef __cplusplus
}
#endif

#endif

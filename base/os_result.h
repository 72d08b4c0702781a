/* Result codes of the porting layer. Every wrapper returns 0 on success and -1 or one of these on failure,
 * so callers never see the operating system's own error values. */
#ifndef SETROVA_OS_RESULT_H
#define SETROVA_OS_RESULT_H

#include <stdint.h>

#define OS_OK 0
#define OS_FAIL (-1)

/* Generic codes shared by every C-style library of the program. */
#define OS_E_WRONG_HANDLE ((int32_t)0x80000001)
#define OS_E_OUT_OF_MEMORY ((int32_t)0x80000002)
#define OS_E_BAD_ARGUMENT ((int32_t)0x80000003)
#define OS_E_UNSUPPORTED_VERSION ((int32_t)0x80000005)

/* Socket calls. */
#define OS_SOCKET_WOULD_BLOCK ((int32_t)0x70071) /* internal; never ends an operation */
#define OS_E_TIMEOUT ((int32_t)0x80070042)
/* Known only by what the device-control library reports it as: the legacy devices' status word 206. */
#define OS_E_STATUS_206 ((int32_t)0x80070043)
#define OS_E_SOCKET_INVALID ((int32_t)0x80070044)
#define OS_E_PEER_CLOSED ((int32_t)0x80070071)
#define OS_E_SEND_RECV ((int32_t)0x80070072)
/* Known only by what the device-control library reports it as: a time-out of a send or receive. */
#define OS_E_SEND_RECV_TIMEOUT ((int32_t)0x80070073)
#define OS_E_SOCKET_CREATE ((int32_t)0x80070074)
#define OS_E_CONNECT ((int32_t)0x80070076)
#define OS_E_ACCEPT_RECVFROM ((int32_t)0x80070078)
#define OS_E_SENDTO ((int32_t)0x80070079)
#define OS_E_BIND_LISTEN ((int32_t)0x8007007A)

/* The asynchronous socket service (devctl/porting/async_service.h). */
#define OS_E_SERVICE_CREATE ((int32_t)0x80070010) /* lock or pool could not be made */
#define OS_E_TLS_LOAD ((int32_t)0x80070012)       /* the TLS library could not be loaded */
#define OS_E_TLS_CONTEXT ((int32_t)0x80070013)    /* loaded, but it gave no client context */
#define OS_E_SHUTTING_DOWN ((int32_t)0x80070041)  /* pending operations end with this at release */
#define OS_E_CONNECT_LATER ((int32_t)0x8007007B)  /* connect failed later (the socket reported an error) */
#define OS_E_UNRESOLVED ((int32_t)0x800700A1)     /* a host name could not be resolved */
#define OS_E_DNS_FORMAT ((int32_t)0x800700A9)     /* the DNS server answered with response code 1 */

/* Every library numbers its failures in a range of its own, named by the top 16 bits (0x8008xxxx the
 * parameter layer, 0x8007xxxx the device HTTP client and this layer, ...); the generic codes above are
 * OS_GENERIC_RANGE. Text functions use the range to hand a code to the library that owns it. */
#define OS_RESULT_RANGE(code) ((uint32_t)(code)&0xFFFF0000u)
#define OS_GENERIC_RANGE 0x80000000u

#define OS_INFINITE 0xFFFFFFFFu

#ifdef __cplusplus
extern "C" {
#endif

/* Short English text for a porting-layer code, for traces and the CLI. Never NULL. */
const char* OSResult_Text(int32_t code);

#ifdef __cplusplus
}
#endif

#endif

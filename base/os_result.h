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
#define OS_E_SOCKET_INVALID ((int32_t)0x80070044)
#define OS_E_PEER_CLOSED ((int32_t)0x80070071)
#define OS_E_SEND_RECV ((int32_t)0x80070072)
#define OS_E_SOCKET_CREATE ((int32_t)0x80070074)
#define OS_E_CONNECT ((int32_t)0x80070076)
#define OS_E_ACCEPT_RECVFROM ((int32_t)0x80070078)
#define OS_E_SENDTO ((int32_t)0x80070079)
#define OS_E_BIND_LISTEN ((int32_t)0x8007007A)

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

/* Result codes of the device HTTP client. Besides these, a request ends with the porting layer's codes of
 * base/os_result.h (time-out, peer closed, connect failed, host unresolved, ...), which share the 0x8007xxxx
 * range. */
#ifndef SETROVA_DEVICE_HTTP_RESULT_H
#define SETROVA_DEVICE_HTTP_RESULT_H

#include <stdint.h>

#define DEVICE_HTTP_RESULT_RANGE 0x80070000u /* OS_RESULT_RANGE of every DEVICE_HTTP_E_ code */

#define DEVICE_HTTP_RETRY_WITH_CREDENTIALS ((int32_t)0x70081)  /* internal, never returned */
#define DEVICE_HTTP_MORE_DATA ((int32_t)0x80020)               /* the reply filled the caller's buffer */
#define DEVICE_HTTP_E_BAD_HEADER ((int32_t)0x80070081)         /* no status line, or header >= 20000 bytes */
#define DEVICE_HTTP_E_REFUSED ((int32_t)0x80070082)            /* credentials refused or a bad challenge */
#define DEVICE_HTTP_E_NOT_FOUND ((int32_t)0x80070083)          /* 404: the CGI does not exist */
#define DEVICE_HTTP_E_UNAVAILABLE ((int32_t)0x80070084)        /* 503 */
#define DEVICE_HTTP_E_METHOD ((int32_t)0x80070085)             /* 405 */
#define DEVICE_HTTP_E_SERVER_ERROR ((int32_t)0x80070086)       /* 500 */
#define DEVICE_HTTP_E_STATUS ((int32_t)0x80070087)             /* any other non-success status */
#define DEVICE_HTTP_E_PROXY_TIMEOUT ((int32_t)0x80070088)      /* time-out connecting to the proxy */
#define DEVICE_HTTP_E_PROXY_REFUSED ((int32_t)0x80070089)      /* connecting to the proxy failed */
#define DEVICE_HTTP_E_PROXY_BAD_HEADER ((int32_t)0x8007008A)   /* no status line from the proxy */
#define DEVICE_HTTP_E_PROXY_UNREACHABLE ((int32_t)0x8007008B)  /* the proxy's host name did not resolve */
#define DEVICE_HTTP_E_CLOSED_EARLY ((int32_t)0x8007008C)       /* closed before any reply byte */
#define DEVICE_HTTP_E_PROXY_CLOSED_EARLY ((int32_t)0x8007008D) /* the proxy closed before any reply byte */
#define DEVICE_HTTP_E_FORBIDDEN ((int32_t)0x8007008E)          /* 403 */
#define DEVICE_HTTP_E_REPLY_TOO_LARGE ((int32_t)0x8007008F)    /* a body over the growing store's limit */
#define DEVICE_HTTP_E_NO_MORE_DATA ((int32_t)0x800700F4) /* ends a body normally, like OS_E_PEER_CLOSED */

#ifdef __cplusplus
extern "C" {
#endif

/* Short English text for a code of this header, for traces and the CLI; the porting layer's codes are
 * named by OSResult_Text. Never NULL. */
const char* DeviceHttpResult_Text(int32_t code);

#ifdef __cplusplus
}
#endif

#endif

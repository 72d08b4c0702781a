/* Result codes of the HTTP client library. 0 is success; every failure has the form 0x8001xxxx. A response
 * whose status is not 200 is reported as HTTPCLIENT_STATUS_BASE plus the index of its status in the
 * library's status table (100 -> 1, 101 -> 2, 200 -> 3, ... 404 -> 21, ... 510 -> 41; 0 when the status was
 * not recognised). */
#ifndef SETROVA_HTTP_CLIENT_RESULT_H
#define SETROVA_HTTP_CLIENT_RESULT_H

#include <stdint.h>

#define HTTPCLIENT_OK 0
#define HTTPCLIENT_RESULT_RANGE 0x80010000u /* OS_RESULT_RANGE of every failure of this library */

#define HTTPCLIENT_E_INVALIDHANDLE ((int32_t)0x80010001)     /* null handle or null output pointer */
#define HTTPCLIENT_E_VERSION ((int32_t)0x80010002)           /* HTTPClient_Create with another version */
#define HTTPCLIENT_E_NOMEMORY ((int32_t)0x80010003)          /* allocation failed */
#define HTTPCLIENT_E_RELEASEBUSY ((int32_t)0x80010004)       /* release while a request is in progress */
#define HTTPCLIENT_E_NOSETTING ((int32_t)0x80010007)         /* null settings record */
#define HTTPCLIENT_E_BUSY ((int32_t)0x80010008)              /* a request is already in progress */
#define HTTPCLIENT_E_TIMEOUTZERO ((int32_t)0x8001000c)       /* time-out is 0 */
#define HTTPCLIENT_E_NORESPBUF ((int32_t)0x8001000d)         /* response buffer missing */
#define HTTPCLIENT_E_RESPBUFLENZERO ((int32_t)0x8001000e)    /* response size is 0 */
#define HTTPCLIENT_E_NOPORT ((int32_t)0x80010012)            /* server port is 0 */
#define HTTPCLIENT_E_NOHOST ((int32_t)0x80010013)            /* neither server address nor host text */
#define HTTPCLIENT_E_NOURI ((int32_t)0x80010014)             /* URI empty */
#define HTTPCLIENT_E_SOCKET ((int32_t)0x80010016)            /* a socket step found no open socket */
#define HTTPCLIENT_E_NONBLOCKING ((int32_t)0x80010017)       /* non-blocking mode could not be set */
#define HTTPCLIENT_E_SOCKETSELECTERROR ((int32_t)0x80010018) /* waiting on the socket failed */
#define HTTPCLIENT_E_SENDERROR ((int32_t)0x80010019)         /* send failed, not would-block */
#define HTTPCLIENT_E_RECVERROR ((int32_t)0x8001001a)         /* receive failed, not would-block */
#define HTTPCLIENT_E_CONNECTTIMEOUT ((int32_t)0x8001001b)    /* budget exhausted while connecting */
#define HTTPCLIENT_E_RECVBUF ((int32_t)0x8001001c)           /* receive without buffer or length */
#define HTTPCLIENT_E_RECVTIMEOUT ((int32_t)0x8001001d)       /* budget exhausted while receiving */
#define HTTPCLIENT_E_SENDBUF ((int32_t)0x8001001e)           /* send without buffer or length */
#define HTTPCLIENT_E_SENDTIMEOUT ((int32_t)0x8001001f)       /* budget exhausted while sending */
#define HTTPCLIENT_E_RESOLVE ((int32_t)0x80010020)           /* the host name could not be resolved */
#define HTTPCLIENT_E_CREATESOCKET ((int32_t)0x80010021)      /* the socket could not be created */
#define HTTPCLIENT_E_NOSOCKET ((int32_t)0x80010022)          /* send or receive state without socket */
#define HTTPCLIENT_E_STATE ((int32_t)0x80010023)             /* the end step ran in another state */
#define HTTPCLIENT_E_CHUNKLEN ((int32_t)0x80010024)          /* no chunk-size line could be found */
#define HTTPCLIENT_E_RESPBUFFULL ((int32_t)0x80010026)       /* the body filled the whole buffer */
/* The generic bad-argument code: the host, URI or User-Agent text holds a CR or LF, which would let it add
 * lines of its own to the request. */
#define HTTPCLIENT_E_BADTEXT ((int32_t)0x80000003)

/* HTTP status answers: HTTPCLIENT_STATUS_BASE + status index. */
#define HTTPCLIENT_STATUS_BASE ((int32_t)0x80010100)
#define HTTPCLIENT_STATUS_BAD_REQUEST ((int32_t)0x80010111)  /* 400 */
#define HTTPCLIENT_STATUS_UNAUTHORIZED ((int32_t)0x80010112) /* 401 */
#define HTTPCLIENT_STATUS_NOT_FOUND ((int32_t)0x80010115)    /* 404 */
#define HTTPCLIENT_STATUS_PROXY_AUTH ((int32_t)0x80010118)   /* 407 */
#define HTTPCLIENT_STATUS_TOO_LARGE ((int32_t)0x8001011e)    /* 413 */
#define HTTPCLIENT_STATUS_SERVER_ERROR ((int32_t)0x80010123) /* 500 */
#define HTTPCLIENT_STATUS_UNAVAILABLE ((int32_t)0x80010126)  /* 503 */

/* Internal step results, 0x7001xxxx; the request loop reacts to them and never hands them to the caller. */
#define HTTPCLIENT_STEP_FINAL_STATUS ((int32_t)0x70010000)  /* the header ended with a status not 200 */
#define HTTPCLIENT_STEP_NOTHING_READY ((int32_t)0x70010001) /* the wait ended with nothing ready */
#define HTTPCLIENT_STEP_NOT_IN_SET ((int32_t)0x70010002)    /* the socket was not among the ready ones */
#define HTTPCLIENT_STEP_WOULD_BLOCK ((int32_t)0x70010003)
#define HTTPCLIENT_STEP_PEER_CLOSED ((int32_t)0x70010004)
#define HTTPCLIENT_STEP_LAST_CHUNK ((int32_t)0x70010006)
#define HTTPCLIENT_STEP_ALL_CONTENT ((int32_t)0x70010007) /* every Content-Length byte was delivered */

#ifdef __cplusplus
extern "C" {
#endif

/* Short English text for a result of this library, for traces and the CLI; status answers name their HTTP
 * status. Never NULL. */
const char* HTTPClientResult_Text(int32_t code);

#ifdef __cplusplus
}
#endif

#endif

/* Result codes of the DDNS client library. 0 is success and -1 a simple failure (a check-IP answer without
 * an address). Argument and set-up failures are 0x8001xxxx; outcomes of an exchange with a service are
 * 0x8002xxxx. The codec's "output too small" is the generic wrong-handle code, as the codec has always
 * reported it. */
#ifndef SETROVA_DDNS_RESULT_H
#define SETROVA_DDNS_RESULT_H

#include <stdint.h>

#define DDNS_OK 0
#define DDNS_FAIL (-1)

#define DDNS_E_VERSION ((int32_t)0x80010001)    /* wrong interface version in DDNSClientConfig */
#define DDNS_E_NOMEMORY ((int32_t)0x80010002)   /* the client object could not be allocated */
#define DDNS_E_MAC ((int32_t)0x80010003)        /* MAC text not valid */
#define DDNS_E_FIRMWARE ((int32_t)0x80010004)   /* firmware version missing */
#define DDNS_E_SERVERNAME ((int32_t)0x80010005) /* maker DDNS server name missing, too long or not valid */
/* Invalid or missing argument, or a local step failed (name lookup of the maker server, composing or
 * encoding a request, a field too long or holding CR, LF or another control character). */
#define DDNS_E_INVALIDARG ((int32_t)0x80010006)
#define DDNS_E_SEMAPHORE ((int32_t)0x80010008)  /* the semaphore could not be created */
#define DDNS_E_HTTPCLIENT ((int32_t)0x8001000a) /* the HTTP client could not be created */

/* Outcomes of an exchange. The DDNS page's texts cover 0x80020000 to 0x80020015. */
#define DDNS_E_RESULT_FIRST ((int32_t)0x80020000)
#define DDNS_E_AUTH ((int32_t)0x80020004)            /* HTTP 401 */
#define DDNS_E_SERVER ((int32_t)0x80020006)          /* HTTP 500 or 503 */
#define DDNS_E_INTERVAL ((int32_t)0x80020008)        /* registration refused: register interval too short */
#define DDNS_E_INVALIDMAC ((int32_t)0x80020009)      /* registration refused: MAC not accepted */
#define DDNS_E_HOSTINUSE ((int32_t)0x8002000a)       /* registration refused: host name already in use */
#define DDNS_E_MISMATCH ((int32_t)0x8002000c)        /* key request refused: host, e-mail and key differ */
#define DDNS_E_UNKNOWNRESPONSE ((int32_t)0x8002000d) /* answer not understood, or HTTP 400, 404 or 413 */
/* Network error: connection, time-out, greeting, send failure, another HTTP failure or an empty answer. */
#define DDNS_E_NETWORK ((int32_t)0x80020010)
#define DDNS_E_RECEIVE ((int32_t)0x80020011) /* the maker service's answer could not be received */
#define DDNS_E_RESULT_LAST ((int32_t)0x80020015)

/* The codec's output buffer is too small (the required size is written back). */
#define STRCODEC_E_OUTPUT_SIZE ((int32_t)0x80000001)

#ifdef __cplusplus
extern "C" {
#endif

/* The text the DDNS page shows for a result: its own sentence for 0 and for each code from 0x80020000 to
 * 0x80020015, "Other errors." for anything else. Never NULL. */
const char* DDNSClientResult_Text(int32_t code);
/* A short English description of the set-up codes (0x8001xxxx) for traces and the CLI; for any other code
 * the same as DDNSClientResult_Text. Never NULL. */
const char* DDNSClientResult_Detail(int32_t code);

#ifdef __cplusplus
}
#endif

#endif

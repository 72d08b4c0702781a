/* Inside the DDNS client library: the client object and the steps its operations are built from. Not for
 * callers of the library; the tests and the fuzz target use it to reach the parsers and composers without a
 * service. */
#ifndef SETROVA_DDNS_CLIENT_CONTEXT_H
#define SETROVA_DDNS_CLIENT_CONTEXT_H

#include <stdint.h>

#include "ddns/ddns_client.h"
#include "devctl/porting/os_sync.h"
#include "httpclient/http_client.h"

#define DDNS_RESPONSE_SIZE 5840
#define DDNS_SALT_LENGTH 10
#define DDNS_CHECKIP_SERVICE_COUNT 4
#define DDNS_DEFAULT_CHECKIP_TIMEOUT 20 /* seconds, when the operation was given 0 */
#define DDNS_DEFAULT_REGISTER_TIMEOUT 30
#define DDNS_DEFAULT_REQUESTKEY_TIMEOUT 20

/* The request types of the maker service's line protocol (type 1 is reserved and never sent). */
#define QMTX_REQUEST_CHECKIP 0
#define QMTX_REQUEST_RESERVED 1
#define QMTX_REQUEST_REGISTER 2
#define QMTX_REQUEST_KEY 3

/* A request line, and its encoding plus CR LF. Large enough for the longest fields the settings admit, so a
 * line is never cut: the register line with every field at its limit is 312 characters. */
#define QMTX_LINE_SIZE 320
#define QMTX_ENCODED_SIZE (2 * QMTX_LINE_SIZE + 8)

struct DDNSClient {
    OSSemaphore* settingsLock; /* guards the copy of registration settings into the fields below */
    HTTPClient* http;
    char mac[DDNS_MAC_SIZE];
    char firmwareVersion[DDNS_FIRMWARE_SIZE];
    uint32_t timeoutSeconds; /* of the current operation; 0 = the operation's default */
    uint32_t checkIpIndex;   /* the next check-IP service, 0 to 3 */
    char checkIpHosts[DDNS_CHECKIP_SERVICE_COUNT][HTTPCLIENT_HOST_SIZE];
    char currentIp[DDNS_IP_TEXT_SIZE];
    char response[DDNS_RESPONSE_SIZE]; /* every exchange's answer, NUL-terminated */

    /* The maker service. */
    char salt[DDNS_SALT_LENGTH + 1];
    char serverName[DDNS_SERVER_SIZE];
    char email[DDNS_EMAIL_SIZE];
    char key[DDNS_KEY_MAX + 1];
    char hostName[DDNS_HOST_SIZE];
};

/* 1 when `text` ends within `size` bytes, holds at most `maxLength` characters and no control character
 * (CR, LF, ...): a text that may go into a protocol line. */
int DDNSClient_IsLineSafeText(const char* text, uint32_t size, uint32_t maxLength);

/* HTTP (ddns_http.cpp). One GET of `path` from host:port into the response buffer; the mapping of HTTP
 * outcomes to DDNS codes. */
int32_t DDNSClient_Communicate(DDNSClient* client, const char* host, uint16_t port, const char* path,
                               uint32_t timeoutSeconds, const char* userAgent);
int32_t DDNSClient_MapHttpResult(int32_t httpResult, uint32_t received);

/* The maker service's requests (qmtx_request.cpp). The composers write the request line into `buffer` and
 * give DDNS_E_INVALIDARG when an argument is missing or the line does not fit. */
int32_t DDNSClient_ComposeQMTXCheckIPRequest(const DDNSClient* client, char* buffer, uint32_t size);
int32_t DDNSClient_ComposeQMTXRegisterRequest(const DDNSClient* client, char* buffer, uint32_t size);
int32_t DDNSClient_ComposeQMTXRequestKeyRequest(const DDNSClient* client, char* buffer, uint32_t size);
int32_t DDNSClient_ProcessRegisterSettings(DDNSClient* client, const DDNSRegisterSetting* settings);
int32_t DDNSClient_ProcessRequestKeySettings(DDNSClient* client, const DDNSRegisterSetting* settings);

/* The maker service's answers (qmtx_answer.cpp), read from a NUL-terminated text. The register answer's
 * address, when it names one, goes to outIp (DDNS_IP_TEXT_SIZE bytes, "" when none). */
int32_t DDNSClient_ProcessResponse_QMTXRegister(const char* answer, const char* hostName, char* outIp);
int32_t DDNSClient_ProcessResponse_QMTXRequestKey(const char* answer);
/* 1 when the greeting of `length` bytes is one: exactly 11 bytes whose first ten are printable salt
 * characters. */
int DDNSClient_IsGreeting(const char* greeting, uint32_t length);

/* One exchange with the maker service (qmtx_exchange.cpp): the answer is left NUL-terminated in the
 * response buffer. */
int32_t DDNSClient_Communicate_QMTX_TCP(DDNSClient* client, const char* serverName, uint16_t port,
                                        uint32_t timeoutSeconds, int requestType);
/* The first IPv4 address of `host` (network byte order) from the system resolver; 0 or -1. */
int32_t DDNSClient_DNSresolve(const char* host, uint32_t* outAddress);

/* The codec with a chosen start divisor index (0 to 7), for tests; TARSStrCodec_Encode takes it from the
 * high-resolution counter. */
int32_t TARSStrCodec_EncodeFrom(const char* text, uint32_t length, char* output, uint32_t* inOutSize,
                                uint32_t startIndex);

#endif

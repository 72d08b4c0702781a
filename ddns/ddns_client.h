/* The DDNS client library: the public IPv4 address of the network from one of four check-IP services over
 * HTTP, and the maker's DDNS service (register a host name, ask for the key again, check the address) over
 * its encoded TCP line protocol. Every call is synchronous and runs on the caller's thread; one client is
 * used by one thread at a time. Results: ddns/ddns_result.h. Traces: "[Function] ...\r\n" lines (os_trace.h);
 * no key ever appears in one. */
#ifndef SETROVA_DDNS_CLIENT_H
#define SETROVA_DDNS_CLIENT_H

#include <stdint.h>

#include "ddns/ddns_result.h"

#ifdef __cplusplus
extern "C" {
#endif

#define DDNSCLIENT_INTERFACE_VERSION 0x03000402u

#define DDNS_MAC_SIZE 13
#define DDNS_FIRMWARE_SIZE 32
#define DDNS_SERVER_SIZE 64
#define DDNS_HOST_SIZE 128
#define DDNS_EMAIL_SIZE 64
#define DDNS_KEY_FIELD_SIZE 36
#define DDNS_KEY_MAX 20 /* characters of the key the service takes; a longer key is refused */
#define DDNS_IP_TEXT_SIZE 16

/* The settings of DDNSClient_Initial. Fill from zeros. */
typedef struct DDNSClientConfig {
    uint32_t version;                         /* DDNSCLIENT_INTERFACE_VERSION */
    char mac[DDNS_MAC_SIZE];                  /* 12 hexadecimal digits, no separators */
    char firmwareVersion[DDNS_FIRMWARE_SIZE]; /* must not be empty; "0000" when there is none */
    char serverName[DDNS_SERVER_SIZE];        /* the maker DDNS server's host name; optional */
} DDNSClientConfig;

/* Registration settings (DDNSClient_QMTXRegister, DDNSClient_QMTXRequestKey). Fill from zeros. Every text
 * must end inside its field; one longer than the service takes (host 127, e-mail 63, key 20, server 63
 * characters) or holding CR, LF or another control character is refused before any traffic. */
#define DDNS_FLAG_SERVER_GIVEN 0x100u /* serverName below replaces the one of DDNSClientConfig */
#define DDNS_PROVIDER_MAKER 5u
#define DDNS_PROVIDER_MAKER_CUSTOM 24u
typedef struct DDNSRegisterSetting {
    uint32_t flags;
    uint32_t enabled;
    uint32_t provider;             /* DDNS_PROVIDER_MAKER or DDNS_PROVIDER_MAKER_CUSTOM */
    char hostName[DDNS_HOST_SIZE]; /* the full host name to register */
    char email[DDNS_EMAIL_SIZE];
    char key[DDNS_KEY_FIELD_SIZE];
    char serverName[DDNS_SERVER_SIZE]; /* only with DDNS_FLAG_SERVER_GIVEN */
} DDNSRegisterSetting;

typedef struct DDNSClient DDNSClient;

/* DDNSClient_Initial makes a client into *outClient; the caller owns it and frees it with DDNSClient_Release,
 * which clears *client (and always returns 0). An invalid server name in the settings is only traced; the
 * client then knows no server. On failure nothing is left allocated and *outClient is NULL. */
int32_t DDNSClient_Initial(DDNSClient** outClient, const DDNSClientConfig* config);
int32_t DDNSClient_Release(DDNSClient** client);

/* Public address. DDNSClient_GetPublicIP asks the check-IP service at startIndex & 3 (the client's rotation
 * index then moves on by one) within timeoutSeconds and stores the address (network byte order) in *outIp.
 * 0, -1 when the answer held no valid address, or a code. DDNSClient_CheckIP_General asks the service at the
 * current rotation index. */
int32_t DDNSClient_GetPublicIP(DDNSClient* client, uint32_t timeoutSeconds, uint32_t* outIp,
                               uint32_t startIndex);
int32_t DDNSClient_CheckIP_General(DDNSClient* client);
/* Replaces the host name of check-IP service `index` (0 to 3) for this client, e.g. to point it at a test
 * service; the port stays the service's. DDNS_E_INVALIDARG for a bad index or an empty, over-long or
 * control-character host. */
int32_t DDNSClient_SetCheckIPHost(DDNSClient* client, uint32_t index, const char* host);
/* The address of the last successful check as dotted text ("" before one). */
const char* DDNSClient_CurrentIP(const DDNSClient* client);

/* The first usable IPv4 address in `text`, starting at the first occurrence of `marker` when one is given:
 * from the first "." there, back over the digits before it, the run of digits and dots. It counts only as a
 * dotted quad of a unicast address (not 0.x.x.x, 127.x.x.x, 224.0.0.0 and above, and never
 * 255.255.255.255) of at most 15 characters. 0 with the text in outIp (DDNS_IP_TEXT_SIZE bytes), -1 when the
 * marker is missing or no such address stands there. */
int32_t DDNSClient_GetIP(const char* text, const char* marker, char* outIp);

/* The maker service. Register and request key validate the settings, then retry their exchange while it
 * fails with DDNS_E_NETWORK, within timeoutSeconds (0: 30 for register, 20 for request key). Register leaves
 * the registered address in *outIp (network byte order) when the answer or the DNS check supplied one. */
int32_t DDNSClient_QMTXRegister(DDNSClient* client, const DDNSRegisterSetting* settings,
                                uint32_t timeoutSeconds, uint32_t* outIp);
int32_t DDNSClient_QMTXRequestKey(DDNSClient* client, const DDNSRegisterSetting* settings,
                                  uint32_t timeoutSeconds);
/* One check-IP exchange with the maker service the client knows; the address becomes the current IP. */
int32_t DDNSClient_CheckIP_QMTX(DDNSClient* client);

/* The maker service's string codec: encodes `length` bytes of `text` into `output` (NUL-terminated) and
 * returns the number of characters written before the NUL. An output smaller than required gives
 * STRCODEC_E_OUTPUT_SIZE with the required size in *inOutSize. The encoding differs from call to call. */
int32_t TARSStrCodec_Encode(const char* text, uint32_t length, char* output, uint32_t* inOutSize);

#ifdef __cplusplus
}
#endif

#endif

/* The UPnP control point: finds out whether the PC's default router is a UPnP Internet Gateway Device. It
 * sends SSDP M-SEARCH requests for an Internet Gateway Device, accepts only an answer from the router's own
 * address, downloads the device description from the port and path named by the answer's LOCATION header
 * (always from the router's address, whatever host the URL names), and walks the description down to a
 * WANPPPConnection or WANIPConnection service with its control URL.
 *
 * A control point serves one thread at a time. Results: 0 success, -1 simple failure, or a code of
 * upnp/upnp_result.h (HTTP client codes may pass through). Every failure is traced on the standard output as
 * a line "[Function] ...\r\n". */
#ifndef SETROVA_UPNP_CONTROL_POINT_H
#define SETROVA_UPNP_CONTROL_POINT_H

#include <stdint.h>

#include "devctl/porting/os_sync.h"
#include "devctl/sysinfo/xml_doc.h"
#include "httpclient/http_client.h"
#include "upnp/upnp_result.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UPNP_CONTROL_POINT_VERSION 0x03000102u

#define UPNP_ADDRESS_TEXT_SIZE 16 /* dotted IPv4 text and its NUL */
#define UPNP_MAC_TEXT_SIZE 14     /* the configuration's MAC field: 12 hexadecimal digits */
#define UPNP_MAC_LENGTH 12
#define UPNP_PORT_OVERRIDES 10
#define UPNP_PATH_MAX 128         /* characters of a URL path kept from an answer or a description */
#define UPNP_RESPONSE_SIZE 6000   /* the SSDP answer and then the description, NUL-terminated */
#define UPNP_SEARCH_TEXT_MAX 1459 /* characters of the M-SEARCH request */
#define UPNP_HOST_PORT_SIZE 22    /* "ddd.ddd.ddd.ddd:ppppp" and its NUL */

#define UPNP_SSDP_MX 3
#define UPNP_SSDP_WAIT_SECONDS 3 /* how long one attempt waits for an answer */
#define UPNP_DESCRIPTION_DEFAULT_SECONDS 6

/* The search outcome. */
#define UPNP_OUTCOME_NONE 0
#define UPNP_OUTCOME_FOUND 1
#define UPNP_OUTCOME_NOT_FOUND 2

/* The kind of WAN connection service found. */
#define UPNP_SERVICE_NONE 0
#define UPNP_SERVICE_WANIP 1
#define UPNP_SERVICE_WANPPP 2

/* What the search target names (UPnPControlPoint_MakeSearchType). */
typedef enum UPnPSearchType {
    UPNP_SEARCH_ALL = 0,    /* "ssdp:all" */
    UPNP_SEARCH_ROOT,       /* "upnp:rootdevice" */
    UPNP_SEARCH_UUID,       /* "uuid:device-%s" */
    UPNP_SEARCH_DEVICE,     /* "urn:schemas-upnp-org:device:%s:%s" */
    UPNP_SEARCH_SERVICE     /* "urn:schemas-upnp-org:service:%s:%s" */
} UPnPSearchType;

/* Device types, indexes into the device type table (each of version "1"). */
typedef enum UPnPDeviceType {
    UPNP_DEVICE_IGD = 0,          /* InternetGatewayDevice */
    UPNP_DEVICE_WAN,              /* WANDevice */
    UPNP_DEVICE_WAN_CONNECTION,   /* WANConnectionDevice */
    UPNP_DEVICE_TYPE_COUNT
} UPnPDeviceType;

/* Service types, indexes into the service type table (each of version "1"). */
typedef enum UPnPServiceType {
    UPNP_SERVICE_TYPE_WAN_COMMON = 0, /* WANCommonInterfaceConfig */
    UPNP_SERVICE_TYPE_WANIP,          /* WANIPConnection */
    UPNP_SERVICE_TYPE_WANPPP,         /* WANPPPConnection */
    UPNP_SERVICE_TYPE_COUNT
} UPnPServiceType;

/* The caller's configuration, filled from zeros. */
typedef struct UPnPControlPointConfig {
    uint32_t version;                              /* UPNP_CONTROL_POINT_VERSION */
    uint32_t defaultRouter;                        /* IPv4, network byte order; not 0 */
    char localAddress[UPNP_ADDRESS_TEXT_SIZE];     /* the PC's dotted address */
    uint16_t retryCount;                           /* kept; the search does not use it */
    uint16_t retryInterval;                        /* kept; the search does not use it */
    char mac[UPNP_MAC_TEXT_SIZE];                  /* 12 hexadecimal digits */
    uint16_t portOverrides[UPNP_PORT_OVERRIDES];   /* 0 keeps a default; the search does not use them */
} UPnPControlPointConfig;

/* A port and a path taken from a URL. */
typedef struct UPnPUrlPlace {
    uint16_t port;
    char path[UPNP_PATH_MAX + 1];
} UPnPUrlPlace;

/* One control point. Every field is readable by the caller; only the library writes them. */
typedef struct UPnPControlPoint {
    uint32_t routerAddress;                          /* network byte order */
    char localAddress[UPNP_ADDRESS_TEXT_SIZE];
    char mac[UPNP_MAC_LENGTH + 1];
    uint32_t mx;                                     /* the MX value of the request, UPNP_SSDP_MX */
    OSSemaphore* searchLock;                         /* binary: one search at a time on a control point */
    OSEvent* searchDone;                             /* set whenever a search has ended */
    HTTPClient* httpClient;
    XmlDoc* xml;                                     /* 1000 nodes */
    UPnPUrlPlace location;                           /* from the SSDP answer's LOCATION */
    uint16_t basePort;                               /* the description's base port (URLBase or LOCATION) */
    char response[UPNP_RESPONSE_SIZE];               /* the SSDP answer, then the description */
    char searchText[UPNP_SEARCH_TEXT_MAX + 1];
    uint32_t serviceKind;                            /* UPNP_SERVICE_* */
    UPnPUrlPlace serviceDescription;                 /* SCPDURL */
    UPnPUrlPlace control;                            /* controlURL */
    UPnPUrlPlace eventing;                           /* eventSubURL; port only when the URL is empty */
    char controlHostPort[UPNP_HOST_PORT_SIZE];       /* "router:control port" */
    char eventHostPort[UPNP_HOST_PORT_SIZE];         /* "router:event port" */
    char routerText[UPNP_ADDRESS_TEXT_SIZE];
    uint32_t outcome;                                /* UPNP_OUTCOME_* */
} UPnPControlPoint;

/* UPNPControlPoint_Initial creates a zeroed control point into *outControlPoint from the configuration
 * (version, a router address that is not 0, a valid local address and MAC), with its semaphore, event, HTTP
 * client and XML document. The caller owns it and frees it with UPNPControlPoint_Release, which releases all
 * of these and clears *controlPoint. A failure after allocation frees the half-built control point and
 * leaves *outControlPoint NULL.
 * Initial: 0, UPNP_E_ARGUMENT, UPNP_E_VERSION, UPNP_E_NOMEMORY, UPNP_E_SEMAPHORE, UPNP_E_EVENT,
 * UPNP_E_HTTPCLIENT, UPNP_E_XML. Release: 0, UPNP_E_ARGUMENT. */
int32_t UPNPControlPoint_Initial(UPnPControlPoint** outControlPoint, const UPnPControlPointConfig* config);
int32_t UPNPControlPoint_Release(UPnPControlPoint** controlPoint);

/* The whole IGD check within about timeoutSeconds: SSDP discovery with 2 x max(T / 6, 1) attempts, then the
 * description download with what is left of the time. 0 when the router is an IGD (outcome 1), -1 otherwise
 * (outcome 2), UPNP_E_ARGUMENT for no control point or a time-out of 0. */
int32_t UPNPControlPoint_SearchIGD(UPnPControlPoint* controlPoint, uint32_t timeoutSeconds);

/* Composes the M-SEARCH request for the search target, runs the SSDP exchange with `attempts` attempts and
 * takes the LOCATION port and path from the router's answer into controlPoint->location. deviceType /
 * serviceType index the type tables; uuid is used by UPNP_SEARCH_UUID only. 0 when the router answered with
 * a usable LOCATION, -1 or a code otherwise. */
int32_t UPNPControlPoint_Discovery(UPnPControlPoint* controlPoint, UPnPSearchType searchType,
                                   UPnPDeviceType deviceType, UPnPServiceType serviceType, const char* uuid,
                                   uint32_t attempts);
/* The SSDP exchange with the request in controlPoint->searchText: attempt a goes to the router's own address
 * when a is even and to the multicast group when a is odd, and waits up to 3 seconds for one datagram. Only
 * a datagram from the router's address ends the exchange (0); one from another device ends that attempt.
 * -1 after `attempts` failed attempts; UPNP_E_ARGUMENT for 0 attempts; UPNP_E_UDPSOCKET. */
int32_t UPNPControlPoint_Communicate_Discovery(UPnPControlPoint* controlPoint, uint32_t attempts);

/* Fetches the description from the router's address with the LOCATION port and path (6 seconds when
 * timeoutSeconds is 0) into controlPoint->response and walks it. 0 when a WAN connection service with its
 * URLs was found, else -1. */
int32_t UPNPControlPoint_GetDeviceDescription(UPnPControlPoint* controlPoint, UPnPDeviceType deviceType,
                                              uint32_t timeoutSeconds);

/* Writes the search target into buffer (size bytes with its NUL). 0, or -1 when the type is unknown or the
 * text does not fit. */
int32_t UPnPControlPoint_MakeSearchType(UPnPSearchType searchType, UPnPDeviceType deviceType,
                                        UPnPServiceType serviceType, const char* uuid, char* buffer,
                                        uint32_t size);

#ifdef __cplusplus
}
#endif

#endif

/* Result codes of the UPnP control point. 0 is success and -1 a simple failure (the router is not an
 * Internet Gateway Device, or its description could not be read); every other failure carries one of these
 * codes. They share the 0x8001xxxx range with the HTTP client library, whose own codes may pass through. */
#ifndef SETROVA_UPNP_RESULT_H
#define SETROVA_UPNP_RESULT_H

#include <stdint.h>

#define UPNP_OK 0
#define UPNP_FAIL (-1)

#define UPNP_E_VERSION ((int32_t)0x80010001)       /* the configuration carries another interface version */
#define UPNP_E_NOMEMORY ((int32_t)0x80010002)      /* the control point could not be allocated */
#define UPNP_E_ARGUMENT ((int32_t)0x80010003)      /* a missing pointer, a bad address, MAC or count */
#define UPNP_E_EVENT ((int32_t)0x80010004)         /* the event object could not be created */
#define UPNP_E_SEMAPHORE ((int32_t)0x80010008)     /* the semaphore could not be created */
#define UPNP_E_UDPSOCKET ((int32_t)0x80010009)     /* the SSDP socket could not be created */
#define UPNP_E_PARSE ((int32_t)0x80010011)         /* an SSDP answer or a description lacks what is needed */
#define UPNP_E_HTTPCLIENT ((int32_t)0x80010014)    /* the HTTP client could not be created */
#define UPNP_E_XML ((int32_t)0x80010015)           /* the XML document could not be created or loaded */

#ifdef __cplusplus
extern "C" {
#endif

/* Short English text for one of the codes above, for traces and the CLI. Never NULL. */
const char* UPnPResult_Text(int32_t code);

#ifdef __cplusplus
}
#endif

#endif

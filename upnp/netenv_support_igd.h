/* NetenvDetector_SupportIGD, exported with the other network environment functions of
 * netenv/netenv_detector.h. It lives beside the control point it drives, so the detector's library needs
 * nothing of the UPnP side. */
#ifndef SETROVA_UPNP_NETENV_SUPPORT_IGD_H
#define SETROVA_UPNP_NETENV_SUPPORT_IGD_H

#include <stdint.h>

#include "netenv/netenv_detector.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Whether the default router `routerText` is a UPnP Internet Gateway Device, asked from the PC's address
 * `localAddressText` (the MAC text, 12 hexadecimal digits, identifies the asker) within about
 * `timeoutSeconds`: 0 when it answers the SSDP search and its description leads to a WAN connection
 * service, -1 when not, 0x80003004 for an empty or "0.0.0.0" router or local address; other set-up failures
 * of the UPnP control point (upnp_result.h) pass through. */
NETENV_EXPORT int32_t NetenvDetector_SupportIGD(const char* routerText, const char* localAddressText,
                                                const char* macText, uint32_t timeoutSeconds);

#ifdef __cplusplus
}
#endif

#endif

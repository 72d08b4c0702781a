/* Result codes of the discovery module. Every DRMControl_ and DRMWire_ function returns one of these. */
#ifndef SETROVA_DRM_RESULT_H
#define SETROVA_DRM_RESULT_H

#include <stdint.h>

#define DRM_OK 0
#define DRM_FAIL (-1)           /* null handle or callback, out of memory, adapters, sockets, bad message */
#define DRM_E_QUEUE_FULL (-2)   /* ten commands are already waiting */
#define DRM_E_SEND (-4)         /* a search request could not be sent */
#define DRM_E_QUEUE_CREATE (-5) /* the command queue could not be made */
#define DRM_E_PORT_DENIED (-6)  /* the local port is a privileged one and the process may not bind it */

#ifdef __cplusplus
extern "C" {
#endif

/* Short English text for a discovery code, for traces and the CLI. Never NULL. */
const char* DRMResult_Text(int32_t code);

#ifdef __cplusplus
}
#endif

#endif

/* The discovery module: finds the devices on every local network by UDP broadcast.
 *
 * Calling order: DRMControl_Create, DRMControl_SetCallback, DRMControl_Start, any number of
 * DRMControl_Search / DRMControl_SearchDevice, DRMControl_Stop, DRMControl_Release. The module is created
 * into an out handle and freed by DRMControl_Release, which clears the caller's handle. A module serves one
 * search period and is never restarted. */
#ifndef SETROVA_DRM_CONTROL_H
#define SETROVA_DRM_CONTROL_H

#include <stdint.h>

#include "discovery/device_record.h"

#ifdef __cplusplus
extern "C" {
#endif

#define DRM_DEVICE_PORT 10000 /* devices listen here */

/* Callback events. */
#define DRM_EVENT_DEVICE_FOUND 1  /* data: const DeviceRecord*, valid only during the call */
#define DRM_EVENT_STOPPED 4       /* data: the module handle; the worker's last action */
#define DRM_EVENT_SEARCH_FAILED 5 /* data: NULL; a search pass could not be built or sent */

typedef struct DRMControl DRMControl;

/* Runs on the module's worker thread; the return value is ignored. */
typedef int32_t (*DRMControlCallback)(void* context, uint32_t event, void* data);

typedef struct DRMCreateParams {
    uint16_t localPort; /* the UDP port every per-address socket binds to */
    uint32_t reserved;  /* callers set 1; kept, not used */
} DRMCreateParams;

/* -1: out of memory, no adapter list, more than 20 local addresses, or a socket set-up failure (nothing is
 * left open); -6: the local port is below the system's unprivileged ports and the process may not bind it
 * (nothing is left open; another port may serve); -5: the command queue cannot be made. */
int32_t DRMControl_Create(DRMControl** outHandle, const DRMCreateParams* params);
int32_t DRMControl_SetCallback(DRMControl* handle, void* context, DRMControlCallback callback);
int32_t DRMControl_Start(DRMControl* handle);
/* Queue a search; -1 null handle, -2 queue full. */
int32_t DRMControl_Search(DRMControl* handle);
/* Queue a search for one device: MAC as 12 upper-case hexadecimal digits without separators. */
int32_t DRMControl_SearchDevice(DRMControl* handle, const char* macText);
int32_t DRMControl_Stop(DRMControl* handle);
int32_t DRMControl_Release(DRMControl** handle);

#ifdef __cplusplus
}
#endif

#endif

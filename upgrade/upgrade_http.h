// The upgrade's HTTP transport over the device HTTP client: one GET to the device's address and HTTP port
// with its credentials (Basic or Digest as the device asks), the body read whole into the caller's buffer.
#ifndef SETROVA_UPGRADE_HTTP_H
#define SETROVA_UPGRADE_HTTP_H

#include "upgrade/upgrade_lib.h"

#ifdef __cplusplus
extern "C" {
#endif

/* An UpgradeHttpTransport; transportContext is the AsyncService* the request runs on. A body that does not
 * fit the buffer fails with DEVICE_HTTP_E_REPLY_TOO_LARGE. */
int32_t UpgradeHttp_DeviceTransport(void* transportContext, const UpgradeConnectSettings* device,
                                    const char* url, uint32_t timeoutMs, char* reply, uint32_t* inOutSize);

#ifdef __cplusplus
}
#endif

#endif

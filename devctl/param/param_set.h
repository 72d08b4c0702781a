/* One parameter change: the store is edited and the change queued in the pending query, both or neither. */
#ifndef SETROVA_PARAM_SET_H
#define SETROVA_PARAM_SET_H

#include <stdint.h>

#include "devctl/http/device_http.h"
#include "devctl/param/param_pending.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The store receives the value as given and the pending query its escaped item (ParamStore_SetValue,
 * ParamPending_Put). A change the pending query cannot take (0x80000003) is refused before the store is
 * touched, so that the store never shows a value that would not be sent. */
int32_t ParamSet_Value(DeviceHttpStore* store, ParamPending* pending, const char* fullName, const char* value,
                       int mustExist);

#ifdef __cplusplus
}
#endif

#endif

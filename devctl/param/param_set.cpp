/*
 * Applies one parameter change in three steps: check, edit the store, queue. A change the pending
 * query would refuse never reaches the store.
 */
#include "devctl/param/param_set.h"

#include "devctl/param/param_result.h"
#include "devctl/param/param_store.h"

int32_t ParamSet_Value(DeviceHttpStore* store, ParamPending* pending, const char* fullName, const char* value,
                       int mustExist) {
    int32_t result = ParamPending_Check(pending, fullName, value);
    if (result != PARAM_OK)
        return result;
    result = ParamStore_SetValue(store, fullName, value, mustExist);
    if (result != PARAM_OK)
        return result;
    // This runs only after the store edit succeeded, so a not-found or out-of-memory result from
    // the store queues nothing.
    return ParamPending_Put(pending, fullName, value);
}

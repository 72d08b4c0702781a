/*
 * Maps each discovery result code to a fixed English phrase, and gives one generic phrase for any
 * code it does not know.
 */
#include "discovery/drm_result.h"

const char* DRMResult_Text(int32_t code) {
    switch (code) {
    case DRM_OK:
        return "success";
    case DRM_FAIL:
        return "failure";
    case DRM_E_QUEUE_FULL:
        return "command queue full";
    case DRM_E_SEND:
        return "search request could not be sent";
    case DRM_E_QUEUE_CREATE:
        return "command queue could not be made";
    case DRM_E_PORT_DENIED:
        return "local port needs a privilege this process lacks";
    default:
        return "unknown discovery code";
    }
}

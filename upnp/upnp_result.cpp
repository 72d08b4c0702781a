// Texts of the UPnP control point's result codes.
#include "upnp/upnp_result.h"

// Each result code gets a fixed text; any other value falls to the default, so the result is never
// NULL.
extern "C" const char* UPnPResult_Text(int32_t code) {
    switch (code) {
    case UPNP_OK:
        return "success";
    // UPNP_FAIL is returned both when no IGD answers and when its description fails, so the text
    // names both.
    case UPNP_FAIL:
        return "the router is not an Internet Gateway Device, or its description could not be read";
    case UPNP_E_VERSION:
        return "unsupported interface version";
    case UPNP_E_NOMEMORY:
        return "out of memory";
    case UPNP_E_ARGUMENT:
        return "bad argument";
    case UPNP_E_EVENT:
        return "the event object could not be created";
    case UPNP_E_SEMAPHORE:
        return "the semaphore could not be created";
    case UPNP_E_UDPSOCKET:
        return "the SSDP socket could not be created";
    case UPNP_E_PARSE:
        return "the SSDP answer or the device description lacks a needed field";
    case UPNP_E_HTTPCLIENT:
        return "the HTTP client could not be created";
    case UPNP_E_XML:
        return "the XML document could not be created or loaded";
    // Codes outside this set, such as ones passed through from the HTTP client, land here.
    default:
        return "unknown result";
    }
}

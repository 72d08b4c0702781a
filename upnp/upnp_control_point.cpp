// Creating and releasing a control point with the objects it owns.
#include <cstdio>
#include <cstring>

#include "devctl/porting/os_memory.h"
#include "netenv/net_utility.h"
#include "upnp/upnp_control_point.h"
#include "devctl/porting/os_trace.h"

namespace {

// Node capacity handed to XmlDoc_Initial for the document that holds the device description.
constexpr int32_t kDescriptionNodes = 1000;

// Frees whatever a control point holds, then the control point itself; fine on a half-built one.
void FreeControlPoint(UPnPControlPoint** controlPoint) {
    // The null checks let this run after CreateParts stopped partway, or after CheckAddresses
    // failed before any part existed. Parts never created are skipped, provided the block's
    // pointer fields started out null.
    UPnPControlPoint* built = *controlPoint;
    if (built->searchLock)
        OSSemaphore_Release(&built->searchLock);
    if (built->searchDone)
        OSEvent_Release(&built->searchDone);
    if (built->httpClient)
        HTTPClient_Release(&built->httpClient);
    if (built->xml)
        XmlDoc_Release(&built->xml);
    // OSMemory_Free takes a void**, so the typed pointer is copied into a void* first. The
    // caller's pointer is then cleared separately.
    void* block = built;
    OSMemory_Free(&block);
    *controlPoint = nullptr;
}

// The configuration's checks after allocation, each traced with its own line.
int32_t CheckAddresses(const UPnPControlPointConfig* config) {
    // inet_pton in NetenvDetector_SupportIGD leaves 0 for a router text that is not a dotted
    // address, and that case is refused here.
    if (config->defaultRouter == 0) {
        OSTrace("[UPNPControlPoint_Initial] Invalid ulDefaultRouterIPAddress\r\n");
        return UPNP_E_ARGUMENT;
    }
    // strnlen is bounded by the field because a full field may carry no NUL. For example, 16
    // characters in localAddress give a length of 16, and the text is not read past the field.
    const size_t localLength = strnlen(config->localAddress, sizeof config->localAddress);
    if (!NetUtility_IsValidIP(config->localAddress, static_cast<uint32_t>(localLength))) {
        OSTrace("[UPNPControlPoint_Initial] Invalid acLocalIPAddress\r\n");
        return UPNP_E_ARGUMENT;
    }
    const size_t macLength = strnlen(config->mac, sizeof config->mac);
    if (!NetUtility_IsValidMACAddr(config->mac, static_cast<uint32_t>(macLength))) {
        OSTrace("[UPNPControlPoint_Initial] Invalid MAC Address\r\n");
        return UPNP_E_ARGUMENT;
    }
    return UPNP_OK;
}

// The objects of a control point, in the order their failures are reported.
int32_t CreateParts(UPnPControlPoint* controlPoint) {
    if (OSSemaphore_Initial(&controlPoint->searchLock, 1, 1) != 0)
        return UPNP_E_SEMAPHORE;
    if (OSEvent_Initial(&controlPoint->searchDone, 0) != 0)
        return UPNP_E_EVENT;
    const int32_t httpResult = HTTPClient_Create(&controlPoint->httpClient, HTTPCLIENT_INTERFACE_VERSION);
    if (httpResult != 0) {
        OSTrace("[UPNPControlPoint_Initial] create HTTP client failed (%8x)\r\n",
                    static_cast<unsigned>(httpResult));
        return UPNP_E_HTTPCLIENT;
    }
    const XmlDocSettings xmlSettings{XMLDOC_VERSION, kDescriptionNodes};
    const int32_t xmlResult = XmlDoc_Initial(&controlPoint->xml, &xmlSettings);
    if (xmlResult != 0) {
        OSTrace("[UPNPControlPoint_Initial] Initial XMLprocessor library failed (%d)\r\n", xmlResult);
        return UPNP_E_XML;
    }
    return UPNP_OK;
}

} // namespace

// Steps run in order: arguments, version, allocation, address checks, then parts. *outControlPoint
// is cleared before any failure can return, so every failure leaves it NULL.
extern "C" int32_t UPNPControlPoint_Initial(UPnPControlPoint** outControlPoint,
                                            const UPnPControlPointConfig* config) {
    if (!outControlPoint || !config) {
        OSTrace("[UPNPControlPoint_Initial] Invalid Argument\r\n");
        return UPNP_E_ARGUMENT;
    }
    *outControlPoint = nullptr;
    if (config->version != UPNP_CONTROL_POINT_VERSION) {
        OSTrace("[UPNPControlPoint_Initial] Invalid Version\r\n");
        return UPNP_E_VERSION;
    }
    void* block = nullptr;
    if (OSMemory_Alloc(sizeof(UPnPControlPoint), &block) != 0) {
        OSTrace("[UPNPControlPoint_Initial] malloc error\r\n");
        return UPNP_E_NOMEMORY;
    }
    UPnPControlPoint* controlPoint = static_cast<UPnPControlPoint*>(block);
    // Addresses are checked only after allocation, so a rejected configuration still allocates and
    // frees the block.
    int32_t result = CheckAddresses(config);
    if (result == UPNP_OK)
        result = CreateParts(controlPoint);
    if (result != UPNP_OK) {
        FreeControlPoint(&controlPoint);
        return result;
    }
    controlPoint->routerAddress = config->defaultRouter;
    // Only size - 1 bytes are copied, 15 of localAddress and 12 of mac, so each field's
    // terminating NUL is the block's own last byte, not a byte from the configuration.
    std::memcpy(controlPoint->localAddress, config->localAddress, sizeof controlPoint->localAddress - 1);
    std::memcpy(controlPoint->mac, config->mac, UPNP_MAC_LENGTH);
    controlPoint->mx = UPNP_SSDP_MX;
    *outControlPoint = controlPoint;
    return UPNP_OK;
}

// Both the pointer and the object it names must be non-null. A second Release on the same variable
// fails with UPNP_E_ARGUMENT, because FreeControlPoint cleared it.
extern "C" int32_t UPNPControlPoint_Release(UPnPControlPoint** controlPoint) {
    if (!controlPoint || !*controlPoint) {
        OSTrace("[UPNPControlPoint_Release] Invalid Argument\r\n");
        return UPNP_E_ARGUMENT;
    }
    FreeControlPoint(controlPoint);
    return UPNP_OK;
}

// The IGD search: SSDP discovery of an Internet Gateway Device, then its description, within one time-out.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/os_result.h"
#include "devctl/porting/os_time.h"
#include "devctl/porting/os_trace.h"
#include "upnp/upnp_control_point.h"
#include "upnp/upnp_xml_parser.h"

namespace {

constexpr uint32_t kMicrosecondsPerSecond = 1000000;

uint32_t NowMs() {
    uint32_t now = 0;
    OSTime_GetTickCount(&now);
    return now;
}

int32_t NotFound(UPnPControlPoint* controlPoint, const char* why) {
    OSTrace("[UPNPControlPoint_SearchIGD] %s\r\n", why);
    controlPoint->outcome = UPNP_OUTCOME_NOT_FOUND;
    return UPNP_FAIL;
}

// Discovery and description; the caller holds the control point's search lock.
int32_t SearchLocked(UPnPControlPoint* controlPoint, uint32_t timeoutSeconds) {
    const uint32_t startMs = NowMs();
    // Each attempt waits at most 3 seconds, so the attempts fill about the time-out, and never fewer than one
    // unicast and one multicast request.
    const uint32_t attempts = 2 * std::max<uint32_t>(timeoutSeconds / 6, 1);
    if (UPNPControlPoint_Discovery(controlPoint, UPNP_SEARCH_DEVICE, UPNP_DEVICE_IGD,
                                   UPNP_SERVICE_TYPE_WAN_COMMON, nullptr, attempts) != UPNP_OK)
        return NotFound(controlPoint, "IGD not found");
    // Unsigned subtraction keeps the elapsed time right across a wrap of the millisecond counter.
    const uint32_t elapsedMs = NowMs() - startMs;
    if (elapsedMs > static_cast<uint64_t>(timeoutSeconds) * 1000)
        return NotFound(controlPoint, "Timeout");
    if (UPNPControlPoint_GetDeviceDescription(controlPoint, UPNP_DEVICE_IGD,
                                              timeoutSeconds - elapsedMs / 1000) != UPNP_OK)
        return NotFound(controlPoint, "Get IGD description failed");
    controlPoint->outcome = UPNP_OUTCOME_FOUND;
    return UPNP_OK;
}

} // namespace

extern "C" int32_t UPNPControlPoint_GetDeviceDescription(UPnPControlPoint* controlPoint,
                                                         UPnPDeviceType deviceType, uint32_t timeoutSeconds) {
    if (!controlPoint)
        return UPNP_E_ARGUMENT;
    if (timeoutSeconds == 0)
        timeoutSeconds = UPNP_DESCRIPTION_DEFAULT_SECONDS;
    std::memset(controlPoint->response, 0, sizeof controlPoint->response);
    HTTPClientInfo request{};
    in_addr router{};
    router.s_addr = controlPoint->routerAddress;
    inet_ntop(AF_INET, &router, request.serverHost, sizeof request.serverHost);
    request.serverAddress = controlPoint->routerAddress;
    request.serverPort = controlPoint->location.port;
    std::memcpy(request.uri, controlPoint->location.path, sizeof controlPoint->location.path);
    // The request record counts microseconds in 32 bits: a longer time-out is held at the largest it can
    // carry.
    request.timeout = static_cast<uint32_t>(
        std::min<uint64_t>(static_cast<uint64_t>(timeoutSeconds) * kMicrosecondsPerSecond, UINT32_MAX));
    request.responseBuffer = controlPoint->response;
    request.responseSize = sizeof controlPoint->response - 1;
    const int32_t got = HTTPClient_Get(controlPoint->httpClient, &request);
    if (got != HTTPCLIENT_OK) {
        OSTrace("[UPNPControlPoint_GetDeviceDescription] HTTP get failed with error: %8x\r\n",
                static_cast<unsigned>(got));
        return UPNP_FAIL;
    }
    if (controlPoint->response[0] == '\0') {
        OSTrace("[UPNPControlPoint_GetDeviceDescription] HTTP get Null data\r\n");
        return UPNP_FAIL;
    }
    return UPnPXmlParser_DeviceDescription(controlPoint, deviceType) == UPNP_OK ? UPNP_OK : UPNP_FAIL;
}

extern "C" int32_t UPNPControlPoint_SearchIGD(UPnPControlPoint* controlPoint, uint32_t timeoutSeconds) {
    if (!controlPoint || timeoutSeconds == 0) {
        OSTrace("[UPNPControlPoint_SearchIGD] Invalid Argument\r\n");
        return UPNP_E_ARGUMENT;
    }
    OSSemaphore_Wait(controlPoint->searchLock, OS_INFINITE);
    const int32_t result = SearchLocked(controlPoint, timeoutSeconds);
    OSSemaphore_Post(controlPoint->searchLock);
    OSEvent_Set(controlPoint->searchDone);
    return result;
}

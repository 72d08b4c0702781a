// The M-SEARCH request: its search target from the type tables, the request text, and the discovery step
// that sends it and reads LOCATION from the router's answer.
#include <cstdio>

#include "upnp/upnp_control_point.h"
#include "upnp/upnp_xml_parser.h"
#include "devctl/porting/os_trace.h"

namespace {

// Version suffix of both URN forms, so device index 1 becomes
// "urn:schemas-upnp-org:device:WANDevice:1".
constexpr char kTypeVersion[] = "1";
// Indexed directly by the UPnPDeviceType value once UPnPControlPoint_MakeSearchType has
// range-checked it, so the order here decides which name each value sends.
constexpr const char* kDeviceTypes[UPNP_DEVICE_TYPE_COUNT] = {"InternetGatewayDevice", "WANDevice",
                                                              "WANConnectionDevice"};
constexpr const char* kServiceTypes[UPNP_SERVICE_TYPE_COUNT] = {"WANCommonInterfaceConfig", "WANIPConnection",
                                                                "WANPPPConnection"};

// Goes only into the HOST header of the request text.
constexpr char kSsdpGroup[] = "239.255.255.250";
constexpr int kSsdpPort = 1900;

// snprintf that reports whether the whole text fitted.
template <typename... Args>
bool Compose(char* buffer, uint32_t size, const char* format, Args... args) {
    // snprintf returns the length the whole text needs, so a value of size or more means it was
    // cut: with size 10, "ssdp:all" (8) fits and "upnp:rootdevice" (15) does not.
    const int written = std::snprintf(buffer, size, format, args...);
    return written >= 0 && static_cast<uint32_t>(written) < size;
}

} // namespace

extern "C" int32_t UPnPControlPoint_MakeSearchType(UPnPSearchType searchType, UPnPDeviceType deviceType,
                                                   UPnPServiceType serviceType, const char* uuid, char* buffer,
                                                   uint32_t size) {
    // A zero size is refused so that the buffer[0] write on failure stays in range.
    if (!buffer || size == 0)
        return UPNP_FAIL;
    // An unknown searchType matches no case and leaves this false, which ends in failure.
    bool fitted = false;
    switch (searchType) {
    case UPNP_SEARCH_ALL:
        fitted = Compose(buffer, size, "%s", "ssdp:all");
        break;
    case UPNP_SEARCH_ROOT:
        fitted = Compose(buffer, size, "%s", "upnp:rootdevice");
        break;
    case UPNP_SEARCH_UUID:
        // A null uuid fails instead of being formatted.
        fitted = uuid && Compose(buffer, size, "uuid:device-%s", uuid);
        break;
    case UPNP_SEARCH_DEVICE:
        // Negative or too-large type values are refused before the table is read.
        fitted = deviceType >= 0 && deviceType < UPNP_DEVICE_TYPE_COUNT &&
                 Compose(buffer, size, "urn:schemas-upnp-org:device:%s:%s", kDeviceTypes[deviceType], kTypeVersion);
        break;
    case UPNP_SEARCH_SERVICE:
        fitted = serviceType >= 0 && serviceType < UPNP_SERVICE_TYPE_COUNT &&
                 Compose(buffer, size, "urn:schemas-upnp-org:service:%s:%s", kServiceTypes[serviceType],
                         kTypeVersion);
        break;
    }
    // A failed or cut search target leaves an empty buffer, never a partial one.
    if (!fitted) {
        buffer[0] = '\0';
        return UPNP_FAIL;
    }
    return UPNP_OK;
}

extern "C" int32_t UPNPControlPoint_Discovery(UPnPControlPoint* controlPoint, UPnPSearchType searchType,
                                              UPnPDeviceType deviceType, UPnPServiceType serviceType,
                                              const char* uuid, uint32_t attempts) {
    if (!controlPoint)
        return UPNP_E_ARGUMENT;
    // One byte beyond UPNP_SEARCH_TEXT_MAX for the terminating NUL.
    char searchTarget[UPNP_SEARCH_TEXT_MAX + 1];
    if (UPnPControlPoint_MakeSearchType(searchType, deviceType, serviceType, uuid, searchTarget,
                                        sizeof searchTarget) != UPNP_OK) {
        OSTrace("[UPNPControlPoint_Discovery] Make ST string failed\r\n");
        return UPNP_FAIL;
    }
    // MX comes from controlPoint->mx; a request that does not fit searchText fails rather than
    // being sent cut.
    if (!Compose(controlPoint->searchText, sizeof controlPoint->searchText,
                 "M-SEARCH * HTTP/1.1\r\nHOST: %s:%d\r\nMAN: \"ssdp:discover\"\r\nMX: %d\r\nST: %s\r\n\r\n",
                 kSsdpGroup, kSsdpPort, static_cast<int>(controlPoint->mx), searchTarget)) {
        OSTrace("[UPNPControlPoint_Discovery] Make ST string failed\r\n");
        return UPNP_FAIL;
    }
    const int32_t result = UPNPControlPoint_Communicate_Discovery(controlPoint, attempts);
    if (result != UPNP_OK)
        return result;
    // Only the LOCATION port and path are taken from the answer; a missing header gives
    // UPNP_E_PARSE.
    return UPnPXmlParser_Discovery(controlPoint->response, &controlPoint->location);
}

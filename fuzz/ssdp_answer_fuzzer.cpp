// libFuzzer target: what a LAN device may send the UPnP control point. The input is taken as an SSDP answer
// (the LOCATION header and the URL rule, header values) and, the same bytes, as a device description walked
// down to the WAN connection service. Both are NUL-terminated within the control point's response buffer,
// as the SSDP exchange and the description download leave them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "upnp/upnp_control_point.h"
#include "upnp/upnp_xml_parser.h"

namespace {

UPnPControlPoint* SharedControlPoint() {
    static UPnPControlPoint* controlPoint = [] {
        UPnPControlPointConfig config{};
        config.version = UPNP_CONTROL_POINT_VERSION;
        config.defaultRouter = 0x0100000a;
        std::memcpy(config.localAddress, "10.0.0.2", 9);
        std::memcpy(config.mac, "00A0B0C0D0E0", 13);
        UPnPControlPoint* created = nullptr;
        if (UPNPControlPoint_Initial(&created, &config) != UPNP_OK)
            std::abort();
        return created;
    }();
    return controlPoint;
}

void CheckPlace(const UPnPUrlPlace& place) {
    const size_t length = strnlen(place.path, sizeof place.path);
    if (length == 0 || length > UPNP_PATH_MAX)
        std::abort(); // an accepted path always has 1 to UPNP_PATH_MAX characters
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UPnPControlPoint* controlPoint = SharedControlPoint();
    const size_t length = size < sizeof controlPoint->response - 1 ? size : sizeof controlPoint->response - 1;

    std::memset(controlPoint->response, 0, sizeof controlPoint->response);
    std::memcpy(controlPoint->response, data, length);
    UPnPUrlPlace location{};
    if (UPnPXmlParser_Discovery(controlPoint->response, &location) == UPNP_OK)
        CheckPlace(location);
    char value[65];
    UPnPXmlParser_HTTPRetriever(controlPoint->response, "ST:", 1, 64, value);

    controlPoint->location.port = 80;
    if (UPnPXmlParser_IGDDescription(controlPoint) == UPNP_OK) {
        CheckPlace(controlPoint->control);
        CheckPlace(controlPoint->serviceDescription);
        if (controlPoint->serviceKind != UPNP_SERVICE_WANIP && controlPoint->serviceKind != UPNP_SERVICE_WANPPP)
            std::abort(); // success always names the kind found
    }
    return 0;
}

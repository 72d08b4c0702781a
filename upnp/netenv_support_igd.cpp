#include "upnp/netenv_support_igd.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

#include "upnp/upnp_control_point.h"

namespace {

bool IsMissingAddress(const char* text) {
    return !text || text[0] == '\0' || std::strcmp(text, "0.0.0.0") == 0;
}

// Copies at most size - 1 characters and always ends the copy; the field was zeroed by the caller.
void CopyBounded(char* field, size_t size, const char* text) {
    std::strncpy(field, text, size - 1);
}

} // namespace

extern "C" int32_t NetenvDetector_SupportIGD(const char* routerText, const char* localAddressText,
                                             const char* macText, uint32_t timeoutSeconds) {
    if (IsMissingAddress(routerText) || IsMissingAddress(localAddressText))
        return NETENV_E_NO_ADDRESS;
    UPnPControlPointConfig config{};
    config.version = UPNP_CONTROL_POINT_VERSION;
    // A router text that is not a dotted address leaves 0, which the control point refuses with its own
    // trace.
    inet_pton(AF_INET, routerText, &config.defaultRouter);
    CopyBounded(config.localAddress, sizeof config.localAddress, localAddressText);
    CopyBounded(config.mac, UPNP_MAC_LENGTH + 1, macText ? macText : "");
    config.retryCount = 3;
    config.retryInterval = 60;
    UPnPControlPoint* controlPoint = nullptr;
    const int32_t created = UPNPControlPoint_Initial(&controlPoint, &config);
    if (created != UPNP_OK)
        return created;
    const int32_t found = UPNPControlPoint_SearchIGD(controlPoint, timeoutSeconds);
    UPNPControlPoint_Release(&controlPoint);
    return found;
}

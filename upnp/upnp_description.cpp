// The walk through a router's device description: root device, InternetGatewayDevice, WANDevice,
// WANConnectionDevice, and the WAN connection service with its URLs.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdio>
#include <cstring>

#include "upnp/upnp_xml_parser.h"
#include "devctl/porting/os_trace.h"

namespace {

constexpr uint32_t kTypeTextSize = 64; // deviceType / serviceType texts: 63 characters
// A URL element may name a host before its path; a value that fills this buffer is refused, never cut.
constexpr uint32_t kUrlTextSize = 512;

// The main element's child `name` exists and its text contains `part`.
bool ChildTypeContains(XmlDoc* doc, const char* name, const char* part) {
    char type[kTypeTextSize];
    return UPnPXmlParser_GetStrDataFromXML(doc, name, type, sizeof type) == UPNP_OK &&
           std::strstr(type, part) != nullptr;
}

// Steps from the main element into its child `name` (which becomes main). False, cursor unchanged, without one.
bool IntoChild(XmlDoc* doc, const char* name) {
    XmlDoc_ResetChildPos(doc);
    return XmlDoc_FindChildElem(doc, name) == 1 && XmlDoc_IntoElem(doc) == 1;
}

// A URL element's text read in full: false when absent, holding elements, or too long to be read whole.
bool ReadUrl(XmlDoc* doc, const char* name, char (&url)[kUrlTextSize]) {
    return UPnPXmlParser_GetStrDataFromXML(doc, name, url, sizeof url) == UPNP_OK &&
           std::strlen(url) < sizeof url - 1;
}

// The URL rule from the base port: a relative path keeps it, an absolute URL gives its own port.
bool TakePlace(const char* url, uint16_t basePort, UPnPUrlPlace* place) {
    place->port = basePort;
    return UPnPXmlParser_RetrievePortPath(url, place->path, &place->port) == UPNP_OK;
}

int32_t ServiceInfoFailed(const char* what) {
    OSTrace("[UPnPXmlParser_RetrieveServiceInfo] %s\r\n", what);
    return UPNP_E_PARSE;
}

// The base port: URLBase of the root element when it is there and not empty, else the LOCATION port.
int32_t TakeBasePort(UPnPControlPoint* controlPoint) {
    XmlDoc* doc = controlPoint->xml;
    controlPoint->basePort = controlPoint->location.port;
    XmlDoc_ResetPos(doc);
    if (XmlDoc_FindElem(doc, nullptr) != 1)
        return UPNP_E_PARSE;
    char urlBase[kUrlTextSize];
    if (UPnPXmlParser_GetStrDataFromXML(doc, "URLBase", urlBase, sizeof urlBase) != UPNP_OK || urlBase[0] == '\0')
        return UPNP_OK;
    if (std::strlen(urlBase) == sizeof urlBase - 1 ||
        UPnPXmlParser_RetrievePortPath(urlBase, nullptr, &controlPoint->basePort) != UPNP_OK)
        return UPNP_E_PARSE;
    return UPNP_OK;
}

} // namespace

extern "C" int32_t UPnPXmlParser_GetStrDataFromXML(XmlDoc* doc, const char* name, char* buffer, uint32_t size) {
    if (!doc || !name || !buffer || size == 0)
        return UPNP_E_ARGUMENT;
    buffer[0] = '\0';
    XmlDoc_ResetChildPos(doc);
    if (XmlDoc_FindChildElem(doc, name) != 1 || XmlDoc_GetChildData(doc, buffer, size) != XMLDOC_OK)
        return UPNP_FAIL;
    return UPNP_OK;
}

extern "C" int32_t UPnPXmlParser_FindEmbeddedDevice(XmlDoc* doc, const char* name) {
    if (!doc || !name)
        return UPNP_E_ARGUMENT;
    if (!IntoChild(doc, "deviceList"))
        return UPNP_FAIL;
    // Inside the list, FindChildElem goes on after the device visited last, so each device is seen once.
    XmlDoc_ResetChildPos(doc);
    while (XmlDoc_FindChildElem(doc, "device") == 1) {
        XmlDoc_IntoElem(doc);
        char type[kTypeTextSize];
        if (UPnPXmlParser_GetStrDataFromXML(doc, "deviceType", type, sizeof type) != UPNP_OK) {
            XmlDoc_OutOfElem(doc);
            break;
        }
        if (std::strstr(type, name))
            return UPNP_OK;
        if (UPnPXmlParser_FindEmbeddedDevice(doc, name) == UPNP_OK)
            return UPNP_OK;
        XmlDoc_OutOfElem(doc); // the list is main again and this device its child: the next one follows it
    }
    XmlDoc_OutOfElem(doc);
    return UPNP_FAIL;
}

extern "C" int32_t UPnPXmlParser_FindDevice(XmlDoc* doc, const char* name) {
    if (!doc || !name)
        return UPNP_E_ARGUMENT;
    if (ChildTypeContains(doc, "deviceType", name))
        return UPNP_OK;
    return UPnPXmlParser_FindEmbeddedDevice(doc, name);
}

extern "C" int32_t UPnPXmlParser_FindService(XmlDoc* doc, const char* name) {
    if (!doc || !name)
        return UPNP_E_ARGUMENT;
    if (!IntoChild(doc, "serviceList"))
        return UPNP_FAIL;
    XmlDoc_ResetChildPos(doc);
    while (XmlDoc_FindChildElem(doc, "service") == 1) {
        XmlDoc_IntoElem(doc);
        if (ChildTypeContains(doc, "serviceType", name))
            return UPNP_OK;
        XmlDoc_OutOfElem(doc);
    }
    XmlDoc_OutOfElem(doc);
    return UPNP_FAIL;
}

extern "C" int32_t UPnPXmlParser_RetrieveServiceInfo(UPnPControlPoint* controlPoint) {
    if (!controlPoint)
        return UPNP_E_ARGUMENT;
    XmlDoc* doc = controlPoint->xml;
    const uint16_t basePort = controlPoint->basePort;
    char url[kUrlTextSize];
    if (!ReadUrl(doc, "SCPDURL", url))
        return ServiceInfoFailed("Retrieve service description URL failed");
    if (!TakePlace(url, basePort, &controlPoint->serviceDescription))
        return ServiceInfoFailed("Retrieve service description port and path failed");
    if (!ReadUrl(doc, "controlURL", url) || !TakePlace(url, basePort, &controlPoint->control))
        return ServiceInfoFailed("Retrieve service control port and path failed");
    // The event URL may be missing or empty; one that is given must be readable.
    controlPoint->eventing.port = basePort;
    controlPoint->eventing.path[0] = '\0';
    const int32_t eventRead = UPnPXmlParser_GetStrDataFromXML(doc, "eventSubURL", url, sizeof url);
    if (eventRead == UPNP_OK && url[0] != '\0' &&
        (std::strlen(url) == sizeof url - 1 || !TakePlace(url, basePort, &controlPoint->eventing)))
        return ServiceInfoFailed("Retrieve service eventing port and path failed");
    return UPNP_OK;
}

extern "C" int32_t UPnPXmlParser_FindWANIPConnService(UPnPControlPoint* controlPoint) {
    if (!controlPoint)
        return UPNP_E_ARGUMENT;
    XmlDoc* doc = controlPoint->xml;
    controlPoint->serviceKind = UPNP_SERVICE_NONE;
    XmlDoc_ResetPos(doc);
    char rootType[kTypeTextSize];
    if (XmlDoc_FindElem(doc, nullptr) != 1 || !IntoChild(doc, "device") ||
        UPnPXmlParser_GetStrDataFromXML(doc, "deviceType", rootType, sizeof rootType) != UPNP_OK) {
        OSTrace("[UPnPXmlParser_FindWANIPConnService] Find root device failed\r\n");
        return UPNP_FAIL;
    }
    if (UPnPXmlParser_FindDevice(doc, "InternetGatewayDevice") != UPNP_OK) {
        OSTrace("[UPnPXmlParser_FindWANIPConnService] Find InternetGatewayDevice failed\r\n");
        return UPNP_FAIL;
    }
    if (UPnPXmlParser_FindEmbeddedDevice(doc, "WANDevice") != UPNP_OK) {
        OSTrace("[UPnPXmlParser_FindWANIPConnService] Find WANDevice failed\r\n");
        return UPNP_FAIL;
    }
    if (UPnPXmlParser_FindEmbeddedDevice(doc, "WANConnectionDevice") != UPNP_OK) {
        OSTrace("[UPnPXmlParser_FindWANIPConnService] Find WANConnectionDevice failed\r\n");
        return UPNP_FAIL;
    }
    // A connection device that offers both is used over PPP: that is the link the router dials out on.
    uint32_t kind = UPNP_SERVICE_NONE;
    if (UPnPXmlParser_FindService(doc, "WANPPPConnection") == UPNP_OK)
        kind = UPNP_SERVICE_WANPPP;
    else if (UPnPXmlParser_FindService(doc, "WANIPConnection") == UPNP_OK)
        kind = UPNP_SERVICE_WANIP;
    else
        return UPNP_FAIL;
    if (UPnPXmlParser_RetrieveServiceInfo(controlPoint) != UPNP_OK) {
        OSTrace("[UPnPXmlParser_FindWANIPConnService] Retrieve WANConnection service URLs failed\n");
        return UPNP_FAIL;
    }
    controlPoint->serviceKind = kind;
    return UPNP_OK;
}

extern "C" int32_t UPnPXmlParser_IGDDescription(UPnPControlPoint* controlPoint) {
    if (!controlPoint)
        return UPNP_E_ARGUMENT;
    const size_t length = strnlen(controlPoint->response, sizeof controlPoint->response);
    const int32_t loaded = XmlDoc_SetBuffer(controlPoint->xml, controlPoint->response,
                                            sizeof controlPoint->response, static_cast<uint32_t>(length));
    if (loaded != XMLDOC_OK) {
        OSTrace("[UPnPXmlParser_IGDDescription] XML_SetBuffer failed: %d\r\n", loaded);
        return UPNP_E_XML;
    }
    if (TakeBasePort(controlPoint) != UPNP_OK)
        return UPNP_E_PARSE;
    if (UPnPXmlParser_FindWANIPConnService(controlPoint) != UPNP_OK) {
        OSTrace("[UPnPXmlParser_IGDDescription] WAN{IP/PPP}Connection service not found\n");
        return UPNP_E_PARSE;
    }
    in_addr router{};
    router.s_addr = controlPoint->routerAddress;
    inet_ntop(AF_INET, &router, controlPoint->routerText, sizeof controlPoint->routerText);
    std::snprintf(controlPoint->controlHostPort, sizeof controlPoint->controlHostPort, "%s:%d",
                  controlPoint->routerText, controlPoint->control.port);
    std::snprintf(controlPoint->eventHostPort, sizeof controlPoint->eventHostPort, "%s:%d",
                  controlPoint->routerText, controlPoint->eventing.port);
    return UPNP_OK;
}

extern "C" int32_t UPnPXmlParser_DeviceDescription(UPnPControlPoint* controlPoint, UPnPDeviceType deviceType) {
    if (!controlPoint || deviceType != UPNP_DEVICE_IGD)
        return UPNP_E_ARGUMENT;
    return UPnPXmlParser_IGDDescription(controlPoint);
}

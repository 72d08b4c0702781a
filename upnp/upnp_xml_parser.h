/* The parsing steps of the UPnP control point: the SSDP answer's LOCATION header, the port and path of a URL,
 * header values, and the walk through a device description (XML document of devctl/sysinfo/xml_doc.h) down
 * to the WAN connection service. Everything parsed here arrives from the LAN: every text is read only up to
 * its NUL, and every copy is bounded by the field it goes to.
 *
 * Results: 0, -1 (not found) or UPNP_E_PARSE / UPNP_E_XML / UPNP_E_ARGUMENT; failures are traced as
 * "[Function] ...\r\n" lines on the standard output. */
#ifndef SETROVA_UPNP_XML_PARSER_H
#define SETROVA_UPNP_XML_PARSER_H

#include <stdint.h>

#include "upnp/upnp_control_point.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Finds "Location:" or else "LOCATION:" (those two spellings only) in an SSDP answer and takes port and path
 * from the URL after it (one blank may follow the colon). The URL's host is not used. A relative URL leaves
 * location->port as it was. 0 or UPNP_E_PARSE. */
int32_t UPnPXmlParser_Discovery(const char* answer, UPnPUrlPlace* location);

/* The port and path of a URL that ends at CR, LF or the end of the text. "http://host:port/path" gives the
 * port (one to five digits, at most 65535) and "/path"; "http://host/path" gives port 80; any other text is
 * a path as a whole and leaves *port unchanged. With path not NULL (UPNP_PATH_MAX + 1 bytes) the path must
 * have 1 to UPNP_PATH_MAX characters. 0 or UPNP_E_PARSE. */
int32_t UPnPXmlParser_RetrievePortPath(const char* text, char* path, uint16_t* port);

/* The value after the first occurrence of `word` in `text` (and one blank), up to CR, LF or ",", copied into
 * value (maxLength + 1 bytes). 0, or UPNP_E_PARSE when the word is missing or the value is shorter than
 * minLength or longer than maxLength. */
int32_t UPnPXmlParser_HTTPRetriever(const char* text, const char* word, uint32_t minLength, uint32_t maxLength,
                                    char* value);

/* The text of the main element's child `name`, cut at size - 1. 0, or -1 when there is no such child or it
 * holds elements instead of text. */
int32_t UPnPXmlParser_GetStrDataFromXML(XmlDoc* doc, const char* name, char* buffer, uint32_t size);

/* The description in controlPoint->response, for the given device type; only the Internet Gateway Device is
 * known (UPNP_E_ARGUMENT for the others). */
int32_t UPnPXmlParser_DeviceDescription(UPnPControlPoint* controlPoint, UPnPDeviceType deviceType);
/* Loads the description in controlPoint->response into the XML document, takes the base port (URLBase, else
 * the LOCATION port), finds the WAN connection service and composes the control and event "address:port"
 * texts. 0, UPNP_E_XML, UPNP_E_PARSE. */
int32_t UPnPXmlParser_IGDDescription(UPnPControlPoint* controlPoint);

/* The device walk. Each starts at the device that is the document's main element and, when it finds what
 * it looks for, leaves that element as main; otherwise the cursor is back where it started. Type names are
 * matched as substrings, case-sensitively. 0 found, -1 not. */
/* The main device itself when its deviceType contains `name`, else an embedded one. */
int32_t UPnPXmlParser_FindDevice(XmlDoc* doc, const char* name);
/* Depth first through "deviceList" / "device" in document order; a device without "deviceType" ends the
 * search at its level. */
int32_t UPnPXmlParser_FindEmbeddedDevice(XmlDoc* doc, const char* name);
/* The first "service" of the main device's "serviceList" whose "serviceType" contains `name`. */
int32_t UPnPXmlParser_FindService(XmlDoc* doc, const char* name);

/* From the top of the document: root device, InternetGatewayDevice, WANDevice, WANConnectionDevice, then a
 * WANPPPConnection service (kind 2) or else a WANIPConnection service (kind 1) with its URLs. 0 or -1. */
int32_t UPnPXmlParser_FindWANIPConnService(UPnPControlPoint* controlPoint);
/* The SCPDURL, controlURL and eventSubURL of the service that is the document's main element, each by the
 * URL rule starting from the base port. 0 or UPNP_E_PARSE. */
int32_t UPnPXmlParser_RetrieveServiceInfo(UPnPControlPoint* controlPoint);

#ifdef __cplusplus
}
#endif

#endif

// Device descriptions for the control point's tests, built the way routers write them: a root device with
// nested device lists down to the WAN connection device and its services.
#ifndef SETROVA_TESTS_UPNP_DESCRIPTION_TEXT_H
#define SETROVA_TESTS_UPNP_DESCRIPTION_TEXT_H

#include <string>

namespace upnptest {

inline std::string Service(const std::string& type, const std::string& controlUrl,
                           const std::string& eventUrl = "/evt/conn", const std::string& scpdUrl = "/conn.xml") {
    return "<service><serviceType>urn:schemas-upnp-org:service:" + type +
           ":1</serviceType><serviceId>urn:upnp-org:serviceId:" + type + "1</serviceId><SCPDURL>" + scpdUrl +
           "</SCPDURL><controlURL>" + controlUrl + "</controlURL><eventSubURL>" + eventUrl +
           "</eventSubURL></service>";
}

inline std::string Device(const std::string& type, const std::string& services, const std::string& devices = "") {
    std::string text = "<device><deviceType>urn:schemas-upnp-org:device:" + type +
                       ":1</deviceType><friendlyName>" + type + "</friendlyName><serviceList>" + services +
                       "</serviceList>";
    if (!devices.empty())
        text += "<deviceList>" + devices + "</deviceList>";
    return text + "</device>";
}

// An Internet Gateway Device whose WANConnectionDevice offers `connectionServices`.
inline std::string IgdDescription(const std::string& connectionServices, const std::string& urlBase = "") {
    const std::string connection = Device("WANConnectionDevice", connectionServices);
    const std::string wan =
        Device("WANDevice", Service("WANCommonInterfaceConfig", "/ctl/common", "/evt/common"), connection);
    const std::string igd = Device("InternetGatewayDevice", Service("Layer3Forwarding", "/ctl/l3f"), wan);
    return "<?xml version=\"1.0\"?>\r\n<root xmlns=\"urn:schemas-upnp-org:device-1-0\"><specVersion><major>1"
           "</major><minor>0</minor></specVersion>" +
           (urlBase.empty() ? std::string() : "<URLBase>" + urlBase + "</URLBase>") + igd + "</root>\r\n";
}

} // namespace upnptest

#endif

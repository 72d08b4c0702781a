/*
 * Renders a device's access information, drawn from a CAccessInfoHelper plus a model name and
 * status lines, either as one JSON object or as readable text. Both forms read the helper's facts
 * and its home, internet and mobile links. Absent values become null in JSON. In text, an absent
 * address shows as "-" and an absent warning or public address drops its line.
 */
#include "cli/access_info_json.h"

#include "cli/json_text.h"

namespace {

// All three fields are always written, even when a text is empty, and each passes through
// JsonString.
std::string LinkJson(const TAccessLink& link) {
    return "{\"address\": " + JsonString(link.address) + ", \"toolTip\": " + JsonString(link.toolTip) +
           ", \"warning\": " + JsonString(link.warning) + "}";
}

// Example: for "Access from Home" with an empty address and warning "w", this gives "Access from
// Home: -" then "  warning: w".
std::string LinkText(const char* name, const TAccessLink& link) {
    std::string text = std::string(name) + ": " + (link.address.empty() ? "-" : link.address) + "\n";
    if (!link.warning.empty())
        text += "  warning: " + link.warning + "\n";
    return text;
}

} // namespace

std::string AccessInfoJson(const CAccessInfoHelper& helper, const std::string& model, const AccessStatusLines& lines) {
    const AccessFacts& facts = helper.Facts();
    const AccessLinks& links = helper.Links();
    // Ports are written as bare numbers. rtspPort is null whenever facts.rtsp is false, whatever
    // rtspPort holds.
    return "{\"mac\": " + JsonString(helper.MacText()) + ", \"model\": " + JsonString(model) +
           ", \"address\": " + JsonString(facts.deviceIp) + ", \"httpPort\": " + std::to_string(facts.httpPort) +
           ", \"externalHttpPort\": " + std::to_string(facts.externalHttpPort) +
           ", \"rtspPort\": " + (facts.rtsp ? std::to_string(facts.rtspPort) : std::string("null")) +
           ", \"publicAddress\": " + (facts.publicIp.empty() ? std::string("null") : JsonString(facts.publicIp)) +
           ", \"links\": {\"home\": " + LinkJson(links.home) + ", \"internet\": " + LinkJson(links.internet) +
           ", \"mobile\": " + LinkJson(links.mobile) + "}, \"rtspLinkAvailable\": " +
           JsonBool(links.rtspLinkAvailable) + ", \"internetReachable\": " + JsonBool(facts.internetReachable) +
           ", \"status\": {\"networkType\": " + JsonString(lines.networkType) + ", \"upnp\": " +
           JsonString(lines.upnp) + ", \"upnpPorts\": " + JsonString(lines.upnpPorts) + ", \"ddns\": " +
           JsonString(lines.ddns) + ", \"pppoe\": " + JsonString(lines.pppoe) + ", \"wireless\": " +
           JsonString(lines.wireless) + "}}";
}

std::string AccessInfoText(const CAccessInfoHelper& helper, const std::string& model, const AccessStatusLines& lines) {
    const AccessLinks& links = helper.Links();
    // The status lines are copied as they stand, with no escaping, unlike the JSON form.
    std::string text = "Device " + helper.MacText() + " (" + model + ") at " + helper.Facts().deviceIp + "\n";
    text += LinkText("Access from Home", links.home);
    text += LinkText("Access from Internet", links.internet);
    text += LinkText("Access from Cellphone", links.mobile);
    if (!helper.Facts().publicIp.empty())
        text += "Public address: " + helper.Facts().publicIp + "\n";
    text += "Network type: " + lines.networkType + "\nUPnP: " + lines.upnp + "\nUPnP ports: " + lines.upnpPorts +
            "\nDDNS: " + lines.ddns + "\nPPPoE: " + lines.pppoe + "\nWireless: " + lines.wireless + "\n";
    return text;
}

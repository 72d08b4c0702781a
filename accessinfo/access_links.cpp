/*
 * Turns AccessFacts into the home, Internet and mobile links and their warnings. The Internet and
 * mobile links share one host: the DDNS name, then the PC's public address for a private device
 * address, then the device address. Any host that fails AccessInfo_IsLinkHost yields an empty
 * address. Warnings come from a decision tree over Internet reachability, the network case, port
 * forwarding and the DDNS and UPnP statuses, and the mobile link repeats the Internet warning.
 * Texts are catalogue-marked constants joined as they stand.
 */
#include "accessinfo/access_links.h"

#include <arpa/inet.h>

#include "keeper/network_decision.h"
#include "keeper/server_keeper_result.h"
#include "prompt/user_prompt.h"

namespace {

const char* const kHomeTip = N_("Click here to link to your device from your home.");
const char* const kMobileTip = N_("Click here to link to your device from your mobile.");
const char* const kQuickTimeTip = N_("Click here to link to your device from QuickTime.");
const char* const kDhcpFailed = N_("Get IP by DHCP failed.");
const char* const kNoInternet = N_("The device cannot be accessed on the Internet due to no Internet connection.");
const char* const kDdnsUpdateFailed =
    N_("The device may not be accessed by domain name on the Internet now due to DDNS update failed.");
const char* const kDdnsAdvice = N_(
    "Because of DDNS updating failed, you can use IP address xxx.xxx.xxx.xxx instead of domain name to access "
    "device on the Internet for the time being. The device will keep updating DDNS periodically to make the "
    "device accessible on Internet by its domain name later.");
const char* const kIpMayChange = N_("IP may be changed after reboot. You can set up DDNS on DDNS page to solve "
                                    "this problem.");
const char* const kNoUpnpRouter = N_("Your router does not support UPnP port forwarding.\nThe device cannot be "
                                     "accessed on the Internet until you have done port mapping in the router "
                                     "manually.");
const char* const kUpnpFailed =
    N_("The device may not be accessed on the Internet now due to UPnP port forwarding failed.");
const char* const kMapManually = N_("You must set up port mapping in the router manually.");
const char* const kUpnpDisabled =
    N_("The device may not be accessed on the Internet now due to UPnP port forwarding is disabled.");
const char* const kEnableOrMap = N_("You can enable port mapping or set up port mapping in the router manually.");
const char* const kDdnsAndUpnpFailed = N_("The device may not be accessed by domain name on the Internet now due to "
                                          "DDNS updating failed and UPnP port forwarding failed.");
const char* const kDdnsFailedUpnpDisabled = N_("The device may not be accessed by domain name on the Internet now "
                                               "due to DDNS updating failed and UPnP port forwarding is disabled.");
const char* const kNoRtsp = N_("The device does not support RTSP protocol.");

constexpr uint32_t kDefaultHttpPort = 80;

bool IsDottedAddress(const std::string& text) {
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool IsPrivateAddress(const std::string& text) {
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) != 1)
        return false;
    const uint32_t a = ntohl(address.s_addr);
    return (a >> 24) == 10 || (a >> 20) == 0xAC1 || (a >> 16) == 0xC0A8 || (a >> 16) == 0xA9FE;
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The host of the Internet and mobile links: the DDNS name when it is set, else for a device behind a
// router the PC's public address when known, else the device's own address.
std::string InternetHost(const AccessFacts& facts) {
    // The DDNS name counts only when enabled, non-empty and a valid link host, so an ill-formed
    // name falls back to the addresses.
    if (facts.ddnsEnabled && !facts.ddnsHostName.empty() && AccessInfo_IsLinkHost(facts.ddnsHostName))
        return facts.ddnsHostName;
    if (IsPrivateAddress(facts.deviceIp) && IsDottedAddress(facts.publicIp))
        return facts.publicIp;
    return facts.deviceIp;
}

std::string WebAddress(const std::string& host, uint32_t port) {
    if (!AccessInfo_IsLinkHost(host))
        return std::string();
    std::string address = "http://" + host;
    if (port != kDefaultHttpPort)
        address += ":" + std::to_string(port);
    return address;
}

// The access name as a path: plain path characters stay, every other byte becomes %XX.
std::string PathEscaped(const std::string& name) {
    // '/' is kept so an access name can span path levels; "live 1" becomes "live%201", each other
    // byte written as two upper-case hex digits of its value.
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

// Only these two UPnP statuses give a warning; any other status, including 0, gives "".
std::string UpnpTexts(int32_t upnpStatus) {
    if (upnpStatus == SERVER_KEEPER_E_UPNP_STATUS_01)
        return std::string(kUpnpFailed) + kMapManually;
    if (upnpStatus == SERVER_KEEPER_E_UPNP_STATUS_02)
        return std::string(kUpnpDisabled) + kEnableOrMap;
    return std::string();
}

// DDNS enabled behind a router that forwards ports.
std::string CombinedTexts(const AccessFacts& facts) {
    // With DDNS updating fine only the UPnP state matters; with DDNS failing, the advice to use
    // the IP address is appended in every branch.
    if (facts.ddnsStatus == 0)
        return UpnpTexts(facts.upnpStatus);
    if (facts.upnpStatus == SERVER_KEEPER_E_UPNP_STATUS_01)
        return std::string(kDdnsAndUpnpFailed) + kDdnsAdvice;
    if (facts.upnpStatus == SERVER_KEEPER_E_UPNP_STATUS_02)
        return std::string(kDdnsFailedUpnpDisabled) + kDdnsAdvice + kEnableOrMap;
    return std::string(kDdnsUpdateFailed) + kDdnsAdvice;
}

// The PPPoE and public-address cases, where port forwarding is not consulted.
bool DirectCase(uint32_t networkCase) {
    return networkCase == kNetworkPPPoE || networkCase == kNetworkPublicDhcp || networkCase == kNetworkPublicFixed;
}

std::string InternetWarning(const AccessFacts& facts) {
    const bool ddnsFailing = facts.ddnsEnabled && facts.ddnsStatus != 0;
    const bool ddnsUnused = facts.ddnsSupported && !facts.ddnsEnabled;
    // Order matters: no Internet connection overrides every other warning.
    if (!facts.internetReachable)
        return kNoInternet;
    if (DirectCase(facts.networkCase)) {
        if (ddnsFailing)
            return std::string(kDdnsUpdateFailed) + kDdnsAdvice;
        // A public fixed address gets no IP-may-change hint; only PPPoE and public DHCP do.
        if (ddnsUnused && (facts.networkCase == kNetworkPPPoE || facts.networkCase == kNetworkPublicDhcp))
            return kIpMayChange;
        return std::string();
    }
    if (facts.routerForwardsPorts) {
        if (facts.ddnsEnabled)
            return CombinedTexts(facts);
        // DDNS supported but off gives the UPnP text, if any, followed by the IP-may-change hint;
        // without DDNS support nothing is warned, even when UPnP failed.
        if (facts.ddnsSupported)
            return UpnpTexts(facts.upnpStatus) + kIpMayChange;
        return std::string();
    }
    // A router that forwards no ports always yields the manual-mapping warning, with the DDNS
    // advice or the IP-may-change hint appended.
    std::string warning = kNoUpnpRouter;
    if (ddnsFailing)
        warning += kDdnsAdvice;
    else if (ddnsUnused)
        warning += kIpMayChange;
    return warning;
}

} // namespace

bool AccessInfo_IsLinkHost(const std::string& host) {
    // Dotted addresses are checked first, so the label rules below apply only to names.
    if (IsDottedAddress(host))
        return true;
    if (host.empty() || host.size() > 253)
        return false;
    // Counts the characters of the current label: "cam.example.net" passes, while "a..b", ".a" and
    // "a." fail because a dot or the end arrives with label 0; '_' and non-ASCII bytes fail.
    size_t label = 0;
    for (char c : host) {
        if (c == '.') {
            if (label == 0)
                return false;
            label = 0;
            continue;
        }
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!allowed || ++label > 63)
            return false;
    }
    return label != 0;
}

AccessLinks AccessInfo_ComposeLinks(const AccessFacts& facts) {
    AccessLinks links;

    // A device address that is not a dotted address gives an empty home link, never one built from
    // a name.
    links.home.address = IsDottedAddress(facts.deviceIp) ? WebAddress(facts.deviceIp, facts.httpPort) : "";
    links.home.toolTip = kHomeTip;
    const bool dhcpCase = facts.networkCase == kNetworkPublicDhcp || facts.networkCase == kNetworkPrivateDhcp;
    // The test is on the text prefix, and the warning applies only in the two DHCP cases.
    if (StartsWith(facts.deviceIp, "169.254") && dhcpCase)
        links.home.warning = kDhcpFailed;

    const std::string host = InternetHost(facts);
    links.internet.address = WebAddress(host, facts.externalHttpPort);
    links.internet.warning = InternetWarning(facts);

    // rtspLinkAvailable is set even when the host check leaves the address empty, so consumers
    // also check the address.
    if (facts.rtsp) {
        links.mobile.toolTip = facts.mobileMode ? kMobileTip : kQuickTimeTip;
        if (AccessInfo_IsLinkHost(host))
            links.mobile.address =
                "rtsp://" + host + ":" + std::to_string(facts.rtspPort) + "/" + PathEscaped(facts.accessName);
        links.mobile.warning = links.internet.warning;
        links.rtspLinkAvailable = true;
    } else {
        links.mobile.warning = kNoRtsp;
    }

    // Runs after every address is final, so each shownText matches its address.
    for (TAccessLink* link : {&links.home, &links.internet, &links.mobile})
        link->shownText = link->address;
    return links;
}

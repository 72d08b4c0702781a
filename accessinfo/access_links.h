// The three access links of a set-up device (from home, from the Internet, from a phone) with their
// warnings, composed from what the server keeper loaded and asked and from the PC's network. Pure: the
// access information dialog, setrova-cli access-info and the site report all show the same links.
#ifndef SETROVA_ACCESSINFO_ACCESS_LINKS_H
#define SETROVA_ACCESSINFO_ACCESS_LINKS_H

#include <cstdint>
#include <string>

// One link: the address (empty when there is none), the text shown for it (a copy of the address), its
// tool tip and its warning (empty when there is nothing to warn about). Texts are UTF-8 in the program's
// own language, marked for the catalogue; the GUI translates them when it shows them.
struct TAccessLink {
    std::string address;
    std::string shownText;
    std::string toolTip;
    std::string warning;
};

// What the links are made from.
struct AccessFacts {
    std::string deviceIp;       // the device's address as the keeper reached it
    std::string publicIp;       // the PC's public address (network cases 4 and 5 only); "" when unknown
    uint32_t httpPort = 80;
    uint32_t externalHttpPort = 80; // the alternate HTTP port when the device has one, else httpPort
    bool rtsp = false;          // the device offers RTSP
    uint32_t rtspPort = 0;
    std::string accessName;     // the stream's access name
    bool ddnsSupported = false;
    bool ddnsEnabled = false;
    std::string ddnsHostName;   // the full DDNS host name
    int32_t ddnsStatus = 0;     // 0 or SERVER_KEEPER_E_DDNS_*
    int32_t upnpStatus = 0;     // 0 or SERVER_KEEPER_E_UPNP_*
    uint32_t networkCase = 0;   // the PC's network type (keeper/network_decision.h)
    bool internetReachable = false;
    bool routerForwardsPorts = false; // the router is an IGD that forwards ports
    bool mobileMode = false;    // the device streams for phones (176x144)
};

struct AccessLinks {
    TAccessLink home;
    TAccessLink internet;
    TAccessLink mobile;
    bool rtspLinkAvailable = false;
};

// The three links. A link is made only from an address or host name that holds nothing but what a host
// part may hold (a dotted address, or letters, digits, '-' and '.'); the DDNS name is used only in that
// form, and a device address that is no dotted address gives an empty home link. The access name goes into
// the stream address percent-escaped where it is not a plain path character.
AccessLinks AccessInfo_ComposeLinks(const AccessFacts& facts);

// Whether `host` may stand as the host part of a link: a dotted IPv4 address or a DNS name of letters,
// digits, '-' and '.' (labels of 1 to 63 characters, at most 253 in all).
bool AccessInfo_IsLinkHost(const std::string& host);

#endif

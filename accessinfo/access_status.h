// The six status lines of the access information (network type, UPnP, forwarded ports, DDNS, PPPoE,
// wireless) from the keeper's status answers. Pure; texts marked for the catalogue.
#ifndef SETROVA_ACCESSINFO_ACCESS_STATUS_H
#define SETROVA_ACCESSINFO_ACCESS_STATUS_H

#include <cstdint>
#include <string>

// What the lines are made from. The PPPoE and wireless answers are asked again each time the lines are
// shown; the rest comes from when the links were composed.
struct AccessStatusFacts {
    int32_t upnpStatus = 0;         // 0 or SERVER_KEEPER_E_UPNP_*
    int32_t ddnsStatus = 0;         // 0 or SERVER_KEEPER_E_DDNS_*
    int32_t pppoeResult = 0;        // the PPPoE query's result: 0 with pppoeState, else a failure
    uint32_t pppoeState = 0;        // PppoeState (keeper/server_keeper.h)
    bool dhcp = false;              // the device takes its address by DHCP
    bool pppoeNetworkType = false;  // the device has the network type setting and it is PPPoE
    bool rtsp = false;
    uint32_t externalHttpPort = 0;
    uint32_t rtspPort = 0;
    uint32_t rtpVideoPort = 0;
    uint32_t rtpAudioPort = 0;
    bool wireless = false;          // the device has wireless
    int32_t connectionResult = 0;   // the connection-type query's result
    uint32_t onWirelessLink = 0;    // its flag
};

struct AccessStatusLines {
    std::string networkType;
    std::string upnp;
    std::string upnpPorts;
    std::string ddns;
    std::string pppoe;
    std::string wireless;
};

AccessStatusLines AccessInfo_StatusLines(const AccessStatusFacts& facts);

#endif

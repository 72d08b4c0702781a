/*
 * Collects a device's AccessFacts from its server keeper and the PC's network, and composes the
 * links once in the constructor. Later it builds the status lines from a mix of those stored facts
 * and fresh keeper queries. The DDNS and UPnP statuses are read only at construction, so
 * QueryStatusLines reports them as they were then.
 */
#include "accessinfo/access_info_helper.h"

#include "keeper/network_decision.h"
#include "keeper/server_keeper.h"

CAccessInfoHelper::CAccessInfoHelper(CServerKeeper& keeper, const AccessNetwork& network) : keeper_(keeper) {
    const DeviceSettings& settings = keeper.Settings();
    facts_.deviceIp = keeper.IpText();
    facts_.httpPort = keeper.HttpPort();
    // Example: an alternate port of 0 with an HTTP port of 8080 gives 8080 as the external port.
    facts_.externalHttpPort = settings.alternateHttpPort != 0 ? settings.alternateHttpPort : facts_.httpPort;
    facts_.rtsp = settings.rtspCapable;
    facts_.rtspPort = settings.rtspPort;
    facts_.accessName = settings.mobileAccessName;
    facts_.ddnsSupported = settings.ddns.supported;
    facts_.ddnsEnabled = settings.ddns.enabled;
    facts_.ddnsHostName = settings.ddns.hostName;
    facts_.networkCase = network.networkCase;
    facts_.internetReachable = network.internetReachable;
    facts_.routerForwardsPorts = network.routerForwardsPorts;

    // Receives an extra output of both status queries; it is not used here.
    uint32_t flag = 0;
    facts_.upnpStatus = keeper.QueryUpnpPortForwardingStatus(&flag);
    facts_.ddnsStatus = keeper.QueryDdnsUpdateStatus(&flag);
    bool mobileStreamOn = false;
    // Mobile mode holds only when the query succeeds and reports the stream on; a failed query
    // counts as off.
    facts_.mobileMode = keeper.QueryMobileStreamOn(&mobileStreamOn) == 0 && mobileStreamOn;
    // Asked only for the two private cases; the query's result is not checked, and composition
    // uses publicIp only when it is a dotted address.
    if (network.networkCase == kNetworkPrivateDhcp || network.networkCase == kNetworkPrivateFixed)
        keeper.QueryPublicAddress(network.checkIpHosts, &facts_.publicIp);

    // Must come last, after every field of facts_ is set.
    links_ = AccessInfo_ComposeLinks(facts_);
}

std::string CAccessInfoHelper::MacText() const {
    return keeper_.MacText();
}

AccessStatusLines CAccessInfoHelper::QueryStatusLines() {
    const DeviceSettings& settings = keeper_.Settings();
    AccessStatusFacts status;
    status.upnpStatus = facts_.upnpStatus;
    status.ddnsStatus = facts_.ddnsStatus;
    status.pppoeResult = keeper_.QueryPppoeStatus(&status.pppoeState);
    status.dhcp = settings.dhcp;
    status.pppoeNetworkType = settings.pppoeCapable && settings.networkType == 1;
    status.rtsp = facts_.rtsp;
    status.externalHttpPort = facts_.externalHttpPort;
    status.rtspPort = settings.rtspPort;
    status.rtpVideoPort = settings.rtpVideoPort;
    status.rtpAudioPort = settings.rtpAudioPort;
    status.wireless = settings.wireless;
    // Asked only for wireless devices; otherwise connectionResult stays 0 and the line says
    // wireless is unsupported.
    if (status.wireless)
        status.connectionResult = keeper_.QueryConnectionType(&status.onWirelessLink);
    return AccessInfo_StatusLines(status);
}

/*
 * Maps the keeper's numeric answers in AccessStatusFacts onto the six catalogue-marked status
 * lines, each line computed independently of the others. UPnP and DDNS share one mapping routine,
 * driven by a table of each job's status codes and texts. Unrecognised codes end in "Error", and
 * failed queries end in "Error" or "Unknown" depending on the line.
 */
#include "accessinfo/access_status.h"

#include "keeper/server_keeper.h"
#include "keeper/server_keeper_result.h"

namespace {

const char* NetworkTypeText(const AccessStatusFacts& facts) {
    // The fallback for the states that give no PPPoE evidence.
    const char* addressing = facts.dhcp ? N_("DHCP") : N_("Fixed IP");
    // A failed PPPoE query makes the type unknown, whatever pppoeState holds.
    if (facts.pppoeResult != 0)
        return N_("Unknown");
    switch (facts.pppoeState) {
    case kPppoeConnected:
    case kPppoeState01:
        return N_("PPPoE");
    case kPppoeNoStatus:
        // With no status, the device's own network type setting decides.
        return facts.pppoeNetworkType ? N_("PPPoE") : addressing;
    default:
        return addressing;
    }
}

// A background job's status as the keeper reports it (DDNS update, UPnP port forwarding): its codes and the
// line for success and for a device that does not support the job.
struct JobStatusTexts {
    int32_t failed;
    int32_t disabled;
    int32_t inProgress;
    int32_t noStatus;
    int32_t unsupported;
    const char* successText;
    const char* unsupportedText;
};

// Checks in order: 0 is success, then failed, disabled, in progress or no status, and unsupported;
// any other code is "Error".
const char* JobText(int32_t status, const JobStatusTexts& job) {
    if (status == 0)
        return job.successText;
    if (status == job.failed)
        return N_("Failed");
    if (status == job.disabled)
        return N_("Disabled");
    if (status == job.inProgress || status == job.noStatus)
        return N_("Unknown");
    if (status == job.unsupported)
        return job.unsupportedText;
    return N_("Error");
}

const JobStatusTexts kUpnpTexts = {SERVER_KEEPER_E_UPNP_STATUS_01, SERVER_KEEPER_E_UPNP_STATUS_02,
                                   SERVER_KEEPER_E_UPNP_IN_PROGRESS, SERVER_KEEPER_E_UPNP_NO_STATUS,
                                   SERVER_KEEPER_E_UPNP_STATUS_OTHER, N_("Normal"),
                                   N_("Your device does not support UPnP port forwarding.")};
const JobStatusTexts kDdnsTexts = {SERVER_KEEPER_E_DDNS_STATUS_01, SERVER_KEEPER_E_DDNS_STATUS_02,
                                   SERVER_KEEPER_E_DDNS_IN_PROGRESS, SERVER_KEEPER_E_DDNS_NO_STATUS,
                                   SERVER_KEEPER_E_DDNS_STATUS_OTHER, N_("Success"),
                                   N_("Your device does not support DDNS.")};

// A failed query is "Error" regardless of state, and so is any state not listed.
const char* PppoeText(int32_t result, uint32_t state) {
    if (result != 0)
        return N_("Error");
    switch (state) {
    case kPppoeConnected:
        return N_("Success");
    case kPppoeState01:
        return N_("Failed");
    case kPppoeState02:
        return N_("Disabled");
    case kPppoeStateOther:
        return N_("Your device does not support PPPoE.");
    case kPppoeNoStatus:
    case kPppoeStillConnecting:
        return N_("Unknown");
    default:
        return N_("Error");
    }
}

// Capability is checked first, so connectionResult matters only for wireless devices.
const char* WirelessText(const AccessStatusFacts& facts) {
    if (!facts.wireless)
        return N_("Your device does not support wireless.");
    if (facts.connectionResult != 0)
        return N_("Unknown");
    return facts.onWirelessLink ? N_("Connected") : N_("Disconnected");
}

std::string PortsText(const AccessStatusFacts& facts) {
    if (!facts.rtsp)
        return std::to_string(facts.externalHttpPort);
    // With RTSP each RTP port is followed by the next one up; 80, 554, 6000 and 6002 give "80,
    // 554, 6000, 6001, 6002, 6003".
    const uint32_t ports[] = {facts.externalHttpPort, facts.rtspPort,     facts.rtpVideoPort,
                              facts.rtpVideoPort + 1, facts.rtpAudioPort, facts.rtpAudioPort + 1};
    std::string text;
    for (uint32_t port : ports)
        text += (text.empty() ? "" : ", ") + std::to_string(port);
    return text;
}

} // namespace

AccessStatusLines AccessInfo_StatusLines(const AccessStatusFacts& facts) {
    AccessStatusLines lines;
    lines.networkType = NetworkTypeText(facts);
    lines.upnp = JobText(facts.upnpStatus, kUpnpTexts);
    lines.upnpPorts = PortsText(facts);
    lines.ddns = JobText(facts.ddnsStatus, kDdnsTexts);
    lines.pppoe = PppoeText(facts.pppoeResult, facts.pppoeState);
    lines.wireless = WirelessText(facts);
    return lines;
}

// CAccessInfoHelper: everything the access information shows for one set-up device, gathered once from
// its server keeper and the PC's network: the keeper's DDNS and UPnP status, whether the phone stream is
// on, for a PC behind a router (network cases 4 and 5) the PC's public address, and the three links
// composed from them. The PPPoE and wireless lines are asked again each time the status lines are asked
// for. Runs on the keeper's thread; the keeper must outlive the helper.
#ifndef SETROVA_ACCESSINFO_ACCESS_INFO_HELPER_H
#define SETROVA_ACCESSINFO_ACCESS_INFO_HELPER_H

#include <cstdint>
#include <string>
#include <vector>

#include "accessinfo/access_links.h"
#include "accessinfo/access_status.h"

class CServerKeeper;

// The PC's side, from the network keeper's analysis.
struct AccessNetwork {
    uint32_t networkCase = 0;
    bool internetReachable = false;
    bool routerForwardsPorts = false;
    std::vector<std::string> checkIpHosts; // four names standing in for the check-IP services, or none
};

class CAccessInfoHelper {
  public:
    CAccessInfoHelper(CServerKeeper& keeper, const AccessNetwork& network);
    virtual ~CAccessInfoHelper() = default;

    const AccessFacts& Facts() const { return facts_; }
    const AccessLinks& Links() const { return links_; }
    // The device's MAC as "%02X-%02X-%02X-%02X-%02X-%02X".
    std::string MacText() const;
    // Asks the device its PPPoE state and connection type now, and gives the six lines.
    AccessStatusLines QueryStatusLines();

  private:
    CServerKeeper& keeper_;
    AccessFacts facts_;
    AccessLinks links_;
};

#endif

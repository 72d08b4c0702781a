// What the access information asks beyond the status queries: whether the phone stream is on, and the PC's
// public address.
#include <cstdio>
#include <string>

#include "keeper/server_keeper.h"

namespace {

constexpr char kVideoResolutionUrl[] = "/cgi-bin/admin/getparam.cgi?video_resolution";
constexpr char kMobileResolution[] = "176x144";

} // namespace

// Clears *on first, so every early return reports the stream as off. A device without RTSP, or one
// where the mobile view does not apply, is not asked at all and gives 0. Otherwise the video
// resolution page is read: a failed read returns its code, and a reply containing the mobile
// resolution text means the stream is on.
int32_t CServerKeeper::QueryMobileStreamOn(bool* on) {
    *on = false;
    if (!settings_.rtspCapable || !MobileViewApplies())
        return 0;
    std::string reply;
    const int32_t result = ReadReply(kVideoResolutionUrl, &reply);
    if (result != 0)
        return result;
    *on = reply.find(kMobileResolution) != std::string::npos;
    return 0;
}

int32_t CServerKeeper::QueryPublicAddress(const std::vector<std::string>& checkIpHosts, std::string* address) {
    char macText[13];
    // Twelve uppercase hex digits, with no separators; the 13 bytes hold them and the terminator.
    std::snprintf(macText, sizeof macText, "%02X%02X%02X%02X%02X%02X", mac_[0], mac_[1], mac_[2], mac_[3], mac_[4],
                  mac_[5]);
    PublicAddressRequest request;
    request.macText = macText;
    request.timeoutSeconds = services_.waits.publicAddressTimeoutS;
    request.pollMs = services_.waits.publicAddressPollMs;
    // The hosts are taken only when exactly four are given; otherwise the request's own list is
    // left as it is.
    if (checkIpHosts.size() == 4)
        request.checkIpHosts = checkIpHosts;
    request.sleep = [this](uint32_t milliseconds) { Sleep(milliseconds); };
    const int32_t result = publicAddressQuery_.Run(request, address);
    // A query thread that could not be started is shown to the user and becomes -1; any other
    // result is returned unchanged.
    if (result == CPublicAddressQuery::kThreadFailed) {
        services_.prompter->Show(PromptError(N_("Fatal error"), N_("Cannot run thread!")));
        return -1;
    }
    return result;
}

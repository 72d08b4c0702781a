// Apply's last step: the mobile stream on or off, on the models that have one.
#include <string>

#include "keeper/device_params.h"
#include "keeper/keeper_trace.h"
#include "keeper/mobile_stream.h"
#include "keeper/server_keeper.h"

namespace {

constexpr uint32_t kResolutionsSize = 256;
constexpr uint32_t kResolutionReplySize = 4096;
constexpr char kSecondStreamResolutionUrl[] = "/cgi-bin/admin/getparam.cgi?videoin_c0_s1_resolution";
constexpr uint32_t kSecondStreamKind = 2;

} // namespace

// Switching the stream on can fail the apply; switching it off happens whenever the user did not ask for
// the stream, so its failure is no failure of anything the user asked.
int32_t CServerKeeper::ApplyMobileView(const ApplySnapshot& snapshot) {
    if (!MobileViewApplies())
        return SERVER_OK;
    if (!snapshot.mobileView) {
        TurnMobileStreamOff();
        return SERVER_OK;
    }
    const int32_t result = TurnMobileStreamOn();
    Trace(KeeperTrace_Step("aux_SetMobileViewResolution", result));
    return result;
}

int32_t CServerKeeper::TurnMobileStreamOn() {
    const uint32_t kind = mobileStreamKind_;
    std::string resolutions;
    int32_t result = DeviceParams_Read(manager_, "capability_videoin_resolution", kResolutionsSize, &resolutions);
    if (result)
        return result;

    // The region size goes into the command as it stands: a value that is no plain size could add
    // parameters of its own to it.
    std::string region;
    if (MobileStream_NeedsRegion(kind) && !MobileStream_RegionSize(resolutions, &region)) {
        Trace("[CServerKeeper] Mobile view: capability_videoin_resolution holds no WIDTHxHEIGHT, nothing sent");
        return SERVER_KEEPER_E_BAD_REGION_SIZE;
    }

    bool namedResolution = false;
    if (kind == kSecondStreamKind && parameterModel_) {
        std::string reply;
        if ((result = ReadCommandReply(kSecondStreamResolutionUrl, &reply, kResolutionReplySize)))
            return result;
        namedResolution = reply.find('x') == std::string::npos;
    }

    const std::string url = MobileStream_OnUrl(kind, parameterModel_, namedResolution, region);
    if (url.empty())
        return SERVER_OK;
    return ServerManager_SendCommandBlock(manager_, url.c_str(), 0);
}

int32_t CServerKeeper::TurnMobileStreamOff() {
    const char* url = MobileStream_OffUrl(mobileStreamKind_);
    return url ? ServerManager_SendCommandBlock(manager_, url, 0) : SERVER_OK;
}

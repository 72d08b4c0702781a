#include "discovery/search_controller.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <random>

#include "discovery/drm_result.h"
#include "discovery/drm_sockets.h"

namespace {

constexpr uint16_t kLowestPort = 1000;
constexpr uint16_t kPortRange = 9000; // 1000 to 9999
constexpr uint32_t kHighestPort = kLowestPort + kPortRange - 1;
constexpr char kNoAddress[] = "0.0.0.0";

} // namespace

int32_t CSearchController::CreateSearch(ISearchTarget* target) {
    StopSearch();
    // Every search takes a fresh port so that late replies to an older module never reach this one.
    std::minstd_rand random(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
    localPort_ = static_cast<uint16_t>(random() % kPortRange + kLowestPort);

    DRMCreateParams params{};
    params.localPort = localPort_;
    params.reserved = 1;
    int32_t result = DRMControl_Create(&module_, &params);
    const uint32_t firstUnprivileged = std::max<uint32_t>(kLowestPort, DRMSockets_UnprivilegedPortStart());
    if (result == DRM_E_PORT_DENIED && firstUnprivileged <= kHighestPort) {
        // The front ends run without privileges, and the low end of the range is privileged. Devices answer
        // to whatever port the request came from, so any port serves: take one that anybody may bind.
        localPort_ =
            static_cast<uint16_t>(firstUnprivileged + random() % (kHighestPort - firstUnprivileged + 1));
        params.localPort = localPort_;
        result = DRMControl_Create(&module_, &params);
    }
    if (result != 0)
        return result;
    result = DRMControl_SetCallback(module_, this, FoundCallback);
    if (result != 0)
        return result;
    target_ = target;
    state_.store(kAccepting);
    return 0;
}

int32_t CSearchController::StartSearch(const char* macText) {
    int32_t result = DRMControl_Start(module_);
    if (result != 0) {
        state_.store(kNoSearch);
        return result;
    }
    return macText ? DRMControl_SearchDevice(module_, macText) : DRMControl_Search(module_);
}

int32_t CSearchController::StopSearch() {
    state_.store(kNoSearch);
    if (module_) {
        DRMControl_Stop(module_);
        DRMControl_Release(&module_);
    }
    return 0;
}

int32_t CSearchController::FoundCallback(void* context, uint32_t event, void* data) {
    auto* self = static_cast<CSearchController*>(context);
    // Only a search that is accepting forwards; the exchange also keeps a stop that lands during the
    // forward from being undone when it ends.
    uint32_t expected = kAccepting;
    if (!self->state_.compare_exchange_strong(expected, kForwarding))
        return 0;
    if (event == DRM_EVENT_SEARCH_FAILED)
        self->target_->PostSearchFailed();
    if (event == DRM_EVENT_DEVICE_FOUND && data) {
        auto copy = std::make_unique<DeviceRecord>(*static_cast<const DeviceRecord*>(data));
        // A device that has no address yet cannot be reached; it is not listed.
        if (std::strncmp(copy->ipText, kNoAddress, sizeof copy->ipText) != 0)
            self->target_->PostDeviceFound(std::move(copy));
    }
    expected = kForwarding;
    self->state_.compare_exchange_strong(expected, kAccepting);
    return 0;
}

// The wait through the device's restart: echo until it falls silent, search for its MAC until it answers
// with an address, and, when no search found it, echo until it answers again.
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>

#include "discovery/drm_control.h"
#include "netenv/net_utility.h"
#include "upgrade/upgrade_context.h"

namespace upgrade {
namespace {

// A busy or refused port is no reason to lose a healthy device: the search is tried on this many ports.
constexpr int kSearchPortAttempts = 8;
constexpr uint16_t kFirstSearchPort = 1000;
constexpr uint16_t kSearchPortSpan = 9000;

struct Search {
    std::string macText;
    std::mutex mutex;
    std::condition_variable found;
    bool back = false;
};

int32_t OnDiscovery(void* context, uint32_t event, void* data) {
    if (event != DRM_EVENT_DEVICE_FOUND || data == nullptr)
        return 0;
    auto* search = static_cast<Search*>(context);
    const auto* record = static_cast<const DeviceRecord*>(data);
    char mac[DEVICE_MAC_TEXT_SIZE];
    DeviceRecord_FormatMac(record->mac, mac);
    std::string digits;
    for (const char* c = mac; *c; ++c)
        if (*c != '-' && *c != ':')
            digits += *c;
    const std::string address(record->ipText, strnlen(record->ipText, sizeof(record->ipText)));
    if (digits != search->macText || address.empty() || address == "0.0.0.0")
        return 0;
    const std::lock_guard<std::mutex> hold(search->mutex);
    search->back = true;
    search->found.notify_all();
    return 0;
}

int32_t StartSearch(const UpgradeLib& lib, Search* search, DRMControl** module) {
    std::mt19937 random(std::random_device{}());
    int32_t result = -1;
    for (int attempt = 0; attempt < kSearchPortAttempts; ++attempt) {
        DRMCreateParams params{};
        params.localPort = lib.settings.discoveryPort
                               ? lib.settings.discoveryPort
                               : static_cast<uint16_t>(kFirstSearchPort + random() % kSearchPortSpan);
        params.reserved = 1;
        result = DRMControl_Create(module, &params);
        if (result != 0)
            continue;
        result = DRMControl_SetCallback(*module, search, OnDiscovery);
        if (result == 0)
            result = DRMControl_Start(*module);
        if (result == 0)
            return 0;
        DRMControl_Release(module);
    }
    return result;
}

bool SearchByMac(const UpgradeLib& lib, const char* macText) {
    Search search;
    search.macText = macText;
    DRMControl* module = nullptr;
    if (StartSearch(lib, &search, &module) != 0)
        return false;
    bool back = false;
    for (uint32_t i = 0; i < lib.settings.waits.searchCount && !back; ++i) {
        DRMControl_SearchDevice(module, macText);
        std::unique_lock<std::mutex> hold(search.mutex);
        back = search.found.wait_for(hold, std::chrono::milliseconds(lib.settings.waits.searchWaitMs),
                                     [&] { return search.back; });
    }
    DRMControl_Stop(module);
    DRMControl_Release(&module);
    return back;
}

int32_t Echo(const UpgradeLib& lib, uint32_t timeoutMs, uint32_t mode) {
    const UpgradeLibSettings& s = lib.settings;
    return s.echoProbe ? s.echoProbe(s.echoContext, timeoutMs, lib.device.address, mode)
                       : NetUtility_EchoProbe(timeoutMs, lib.device.address, mode);
}

// The echo probe's set-up failures in the upgrade's own codes.
int32_t EchoFailure(int32_t result) {
    switch (result) {
    case NETUTILITY_E_NO_ICMP_SOCKET: return UPGRADE_E_ECHO_SOCKET;
    case NETUTILITY_E_SOCKET_OPTIONS: return UPGRADE_E_ECHO_OPTIONS;
    default: return UPGRADE_E_NOT_BACK;
    }
}

} // namespace

int32_t WaitForDevice(const UpgradeLib& lib, const char* macText) {
    // A device that never falls silent costs the whole time; the search follows in any case.
    const int32_t down = Echo(lib, lib.settings.waits.downEchoMs, NETUTILITY_ECHO_UNTIL_SILENT);
    if (down != NETUTILITY_E_ECHO_ENDED)
        Trace(lib, "UPG_ECHO_STILL_ANSWERING\n");
    const UpgradeLibSettings& s = lib.settings;
    const bool found = s.search ? s.search(s.searchContext, macText, s.waits.searchCount, s.waits.searchWaitMs) != 0
                                : SearchByMac(lib, macText);
    if (found)
        return 0;
    Trace(lib, "Do Pinginginging\n");
    Report(lib, UPGRADE_STEP_REBOOT);
    Report(lib, UPGRADE_STEP_REBOOTING);
    const int32_t up = Echo(lib, lib.settings.waits.upEchoMs, NETUTILITY_ECHO_UNTIL_ANSWER);
    if (up == 0) {
        Report(lib, UPGRADE_STEP_BACK);
        return 0;
    }
    Trace(lib, "UPGRADE_E_PING_ERROR\n");
    return EchoFailure(up);
}

} // namespace upgrade

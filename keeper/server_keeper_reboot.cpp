// The wait through a device's reboot: echo until the device falls silent, then a search for its MAC until it
// answers again with an address, and the factory restore that ends in that wait.
#include <cstdio>
#include <cstring>
#include <random>

#include "devctl/api/server_result.h"
#include "discovery/drm_control.h"
#include "keeper/server_keeper.h"
#include "netenv/net_utility.h"

namespace {

constexpr uint32_t kAdhocMode = 2;
// A busy or refused port is no reason to lose a healthy device: the search is tried on this many ports.
constexpr int kSearchPortAttempts = 8;
constexpr uint16_t kFirstSearchPort = 1000;
constexpr uint16_t kSearchPortSpan = 9000;

std::string MacDigits(const uint8_t* mac) {
    char text[13];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X%02X%02X", mac[0], mac[1], mac[2], mac[3], mac[4],
                  mac[5]);
    return text;
}

std::string CodeLine(const char* step, int32_t code) {
    char line[96];
    std::snprintf(line, sizeof(line), "[CServerKeeper] %s SCODE:%x", step, static_cast<unsigned>(code));
    return line;
}

bool IsLinkLocal(const std::string& ipText) {
    return ipText.rfind("169.254", 0) == 0;
}

} // namespace

int32_t CServerKeeper::OnDiscovery(void* context, uint32_t event, void* data) {
    if (event != DRM_EVENT_DEVICE_FOUND)
        return 0;
    const auto* record = static_cast<const DeviceRecord*>(data);
    if (record == nullptr)
        return SERVER_E_BAD_ARGUMENT;
    auto* keeper = static_cast<CServerKeeper*>(context);
    if (std::memcmp(record->mac, keeper->mac_, sizeof(keeper->mac_)) != 0)
        return 0;
    const std::lock_guard<std::mutex> hold(keeper->addressLock_);
    keeper->ipText_.assign(record->ipText, strnlen(record->ipText, sizeof(record->ipText)));
    keeper->httpPort_ = record->httpPort;
    keeper->found_.store(true);
    return 0;
}

bool CServerKeeper::FoundAt(std::string* ipText) const {
    if (!found_.load())
        return false;
    *ipText = IpText();
    return true;
}

int32_t CServerKeeper::StartRebootSearch(DRMControl** module) {
    std::mt19937 random(std::random_device{}());
    int32_t result = OS_FAIL;
    for (int attempt = 0; attempt < kSearchPortAttempts; ++attempt) {
        DRMCreateParams params = {};
        params.localPort = services_.discoveryPort
                               ? services_.discoveryPort()
                               : static_cast<uint16_t>(kFirstSearchPort + random() % kSearchPortSpan);
        params.reserved = 1;
        result = DRMControl_Create(module, &params);
        Trace(CodeLine("DRMControl_Create", result));
        if (result != 0)
            continue;
        result = DRMControl_SetCallback(*module, this, &CServerKeeper::OnDiscovery);
        Trace(CodeLine("DRMControl_SetCallback", result));
        if (result == 0) {
            result = DRMControl_Start(*module);
            Trace(CodeLine("DRMControl_Start", result));
        }
        if (result == 0)
            return 0;
        DRMControl_Release(module);
    }
    return result;
}

int32_t CServerKeeper::WaitForReboot() {
    found_.store(false);
    const ServerKeeperWaits& waits = services_.waits;
    Trace("[CServerKeeper] Ping till server down.");
    // A device that never stops answering costs the whole time; the search follows in any case.
    if (services_.echoProbe)
        services_.echoProbe(waits.downEchoMs, IpText().c_str(), NETUTILITY_ECHO_UNTIL_SILENT);
    Trace("[CServerKeeper] Server is shutdown.");
    if (settings_.wireless && settings_.wirelessConfig.mode == kAdhocMode) {
        Trace("[CServerKeeper] Adhoc mode, sleep 60 seconds.");
        Sleep(waits.adhocPauseMs);
    }

    DRMControl* module = nullptr;
    if (StartRebootSearch(&module) != 0) {
        Trace("[CServerKeeper] Waiting reboot server - fail");
        return SERVER_KEEPER_E_SEARCH_FAILED;
    }
    const std::string mac = MacDigits(mac_);
    std::string ipText;
    // Searches go out at steps 1, 1 + searchEverySteps, ... until the device answers with an address.
    for (uint32_t step = 0; step < waits.searchSteps; ++step) {
        Sleep(waits.searchStepMs);
        if (FoundAt(&ipText) && ipText != "0.0.0.0")
            break;
        if (waits.searchEverySteps != 0 && step % waits.searchEverySteps == 0)
            DRMControl_SearchDevice(module, mac.c_str());
    }
    // A device that came up at a link-local address may still be given one by DHCP: devices answer only
    // when asked, so it is asked again every step of the grace time.
    if (FoundAt(&ipText) && IsLinkLocal(ipText)) {
        const uint32_t graceSteps = waits.linkLocalGraceMs / (waits.searchStepMs ? waits.searchStepMs : 1);
        for (uint32_t step = 0; step < graceSteps && IsLinkLocal(ipText); ++step) {
            DRMControl_SearchDevice(module, mac.c_str());
            Sleep(waits.searchStepMs);
            FoundAt(&ipText);
        }
    }
    DRMControl_Stop(module);
    DRMControl_Release(&module);

    // Found means found with an address: a device that only ever answered "0.0.0.0" cannot be reached.
    if (FoundAt(&ipText) && ipText != "0.0.0.0") {
        Trace("[CServerKeeper] Waiting reboot server - done");
        return 0;
    }
    Trace("[CServerKeeper] Waiting reboot server - fail");
    return OS_FAIL;
}

int32_t CServerKeeper::Restore() {
    const int32_t result = ServerManager_RestoreSystemBlock(manager_);
    Trace(CodeLine("ServerManager_RestoreSystemBlock", result));
    if (result != 0)
        return result;
    return WaitForReboot();
}

#include "app/keeper_services.h"

#include <arpa/inet.h>
#include <wx/thread.h>

#include <chrono>
#include <future>

#include "app/window_pump.h"
#include "base/os_result.h"
#include "keeper/network_keeper.h"

namespace {

constexpr std::chrono::milliseconds kPaintStep{20};

// The echo probe goes through the privileged helper and blocks for up to its time-out. On the GUI thread
// it runs on a thread of its own while the windows keep repainting.
int32_t EchoThroughNetworkKeeper(CNetworkKeeper& networkKeeper, uint32_t timeoutMs, const char* ipText,
                                 uint32_t mode) {
    in_addr target{};
    if (!ipText || inet_pton(AF_INET, ipText, &target) != 1)
        return OS_E_BAD_ARGUMENT;
    if (!wxIsMainThread())
        return networkKeeper.EchoProbe(timeoutMs, target.s_addr, mode);
    std::future<int32_t> result = std::async(std::launch::async, [&networkKeeper, timeoutMs, target, mode] {
        return networkKeeper.EchoProbe(timeoutMs, target.s_addr, mode);
    });
    while (result.wait_for(kPaintStep) != std::future_status::ready)
        KeepWindowsPainted();
    return result.get();
}

} // namespace

ServerKeeperServices GuiServerKeeperServices(IUserPrompter& prompter, CNetworkKeeper* networkKeeper,
                                             const ServerKeeperWaits& waits) {
    ServerKeeperServices services;
    services.prompter = &prompter;
    services.sleep = SleepKeepingWindowsPainted;
    if (networkKeeper) {
        services.echoProbe = [networkKeeper](uint32_t timeoutMs, const char* ipText, uint32_t mode) {
            return EchoThroughNetworkKeeper(*networkKeeper, timeoutMs, ipText, mode);
        };
    }
    services.waits = waits;
    return services;
}

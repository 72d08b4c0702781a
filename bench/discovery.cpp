// Discovery at scale: 1000 simulated devices on one LAN answer one search. Prints the number of devices
// listed and the seconds from the search to the last new device, one figure per line. Runs inside
// `setrova-lab run` (see bench/discovery.sh).
#include <chrono>
#include <cstdio>
#include <string>

#include "brand/brand.h"
#include "discovery/device_table.h"
#include "discovery/search_controller.h"
#include "discovery/search_result_queue.h"
#include "lab/labkit/lab_env.h"

namespace {

constexpr int kDevices = 1000;
// The wait for stragglers is bounded: a device not listed by then counts as missing.
constexpr auto kCollectBudget = std::chrono::seconds(10);

} // namespace

int main() {
    lab::LabEnvironment lab;
    std::string error;
    if (!lab::LabEnvironment::FromEnvironment(&lab, &error)) {
        std::fprintf(stderr, "bench_discovery: run inside setrova-lab run: %s\n", error.c_str());
        return 1;
    }
    lab::DiscoverySimulator::Options options;
    options.deviceLines = {"generate count=" + std::to_string(kDevices) +
                           " mac=00BB00000001 ip=10.61.10.1 name=" + brand::kBrandTag + "-P-"};
    auto simulator = lab::DiscoverySimulator::Start(lab, lab.nsDev1, options, &error);
    if (!simulator) {
        std::fprintf(stderr, "bench_discovery: %s\n", error.c_str());
        return 1;
    }

    CSearchResultQueue queue;
    CDeviceTable table;
    table.AddBrandTag(brand::kBrandTag);
    CSearchController controller;
    if (controller.CreateSearch(&queue) != 0 || controller.StartSearch() != 0) {
        std::fprintf(stderr, "bench_discovery: the search could not be started\n");
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point searched = Clock::now();
    Clock::time_point lastNew = searched;
    while (table.Count() < static_cast<size_t>(kDevices) && Clock::now() - searched < kCollectBudget) {
        auto record = queue.Take(std::chrono::milliseconds(50));
        if (record && table.Merge(*record) == CDeviceTable::MergeResult::kAdded)
            lastNew = Clock::now();
    }
    controller.StopSearch();

    std::printf("devices listed: %zu of %d\n", table.Count(), kDevices);
    std::printf("seconds from the search to the last new device: %.3f\n",
                std::chrono::duration<double>(lastNew - searched).count());
    return table.Count() == static_cast<size_t>(kDevices) ? 0 : 1;
}

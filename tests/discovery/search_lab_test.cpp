// The search controller and the device table together, as the application and the CLI use them, against
// simulated devices.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "brand/brand.h"
#include "discovery/device_table.h"
#include "discovery/search_controller.h"
#include "discovery/search_result_queue.h"
#include "tests/discovery/lab_support.h"
#include "tests/support/wait_until.h"

using labsupport::StartSimulator;
using namespace std::chrono_literals;

namespace {

TEST(SearchController, ForwardsReachableDevicesAndTheTableKeepsTheBestAddress) {
    // The same device (MAC ...01) is seen link-local on LAN 1 and routable on LAN 2: whatever the order,
    // the routable address wins. A device without an address is never forwarded.
    auto lan1 = StartSimulator(lab::Current().nsDev1, {"mac=00AA00000501 ip=169.254.7.7 name=SETR-SAME",
                                                       "mac=00AA00000502 ip=0.0.0.0 name=SETR-NOADDR",
                                                       "mac=00AA00000503 ip=10.61.5.3 name=OTHER-BRAND"});
    auto lan2 = StartSimulator(lab::Current().nsDev2, {"mac=00AA00000501 ip=10.62.5.1 name=SETR-SAME"});
    ASSERT_TRUE(lan1 && lan2);

    CSearchResultQueue queue;
    CSearchController controller;
    ASSERT_EQ(controller.CreateSearch(&queue), 0);
    EXPECT_EQ(controller.IsSearching(), static_cast<uint32_t>(CSearchController::kAccepting));
    EXPECT_GE(controller.LocalPort(), 1000);
    EXPECT_LE(controller.LocalPort(), 9999);
    ASSERT_EQ(controller.StartSearch(), 0);

    CDeviceTable table;
    table.AddBrandTag(brand::kBrandTag);
    std::map<std::string, int> forwarded; // IP text -> count
    auto mergeQueued = [&] {
        while (auto record = queue.Take(0ms)) {
            ++forwarded[record->ipText];
            table.Merge(*record);
        }
    };
    WaitUntil(
        [&] {
            mergeQueued();
            return forwarded.size() == 3;
        },
        5s);
    controller.StopSearch();
    EXPECT_EQ(controller.IsSearching(), 0u);
    mergeQueued(); // what was posted before the stop is still merged

    EXPECT_EQ(forwarded.count("0.0.0.0"), 0u);
    EXPECT_EQ(forwarded.count("169.254.7.7"), 1u);
    EXPECT_EQ(forwarded.count("10.62.5.1"), 1u);
    EXPECT_EQ(forwarded.count("10.61.5.3"), 1u);
    ASSERT_EQ(table.Count(), 1u) << "one entry per MAC; the other brand is filtered";
    DeviceRecord entry;
    ASSERT_TRUE(table.GetEntry(0, &entry));
    EXPECT_STREQ(entry.ipText, "10.62.5.1");
}

} // namespace

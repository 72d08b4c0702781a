// The main dialog's refresh against simulated devices on both lab LANs: two quick presses leave one search
// and one row per device; the five-second wait shows its window and a device that answers late is still
// listed after it; with every device shown (Shift+F12) a refresh has no wait and lists other makers' devices.
#include <arpa/inet.h>
#include <wx/defs.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "tests/gui/refresh/main_dialog_in_lab.h"
#include "tests/gui/startup/device_rows.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/support/lab_current.h"

namespace {

const char* const kSearchWaitTitle = "Search Devices";
// Bounds for the test only: the lab answers within milliseconds, the wait sleeps five seconds and the late
// device answers after eight.
constexpr int kListedWithinMs = 10000;
constexpr int kWaitEndsWithinMs = 15000;
constexpr int kLateDeviceWithinMs = 15000;

const char* const kOnTimeRow = "02-5E-7A-61-00-11|10.61.0.51|PN2100";
const char* const kLateRow = "02-5E-7A-61-00-12|10.61.0.52|PN3300";
const char* const kOtherMakerRow = "06-C3-D4-61-00-13|10.61.0.53|OC7";
const char* const kLan2Row = "02-5E-7A-62-00-11|10.62.0.51|VS0800";

// The MAC column of a row.
std::string Mac(const char* row) {
    return std::string(row).substr(0, std::string(row).find('|'));
}

bool Lists(const std::vector<std::string>& rows, const char* row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// The local ports of this process's namespace's UDP sockets bound to one of the pc's LAN addresses in the
// search's port range (1000 to 9999): one per discovery module that still exists.
std::set<unsigned> SearchPortsOpen(const lab::LabEnvironment& lab) {
    std::set<uint32_t> pcAddresses;
    for (const std::string& text : {lab.pcLan1Ip, lab.pcLan2Ip}) {
        in_addr address{};
        inet_pton(AF_INET, text.c_str(), &address);
        pcAddresses.insert(address.s_addr);
    }
    std::set<unsigned> ports;
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line); // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local;
        fields >> slot >> local; // "0A003D0A:1F40": the address as the kernel stores it, the port in hex
        const size_t colon = local.find(':');
        if (colon == std::string::npos)
            continue;
        const uint32_t address = static_cast<uint32_t>(std::stoul(local.substr(0, colon), nullptr, 16));
        const unsigned port = static_cast<unsigned>(std::stoul(local.substr(colon + 1), nullptr, 16));
        if (pcAddresses.count(address) && port >= 1000 && port <= 9999)
            ports.insert(port);
    }
    return ports;
}

class RefreshInTheLab : public MainDialogInLab {
  protected:
    // One camera on each LAN, a camera on LAN 1 that answers late, and another maker's camera on LAN 1.
    static void SetUpTestSuite() {
        lan1_ = lab::DiscoverySimulator::Start(
            lab::Current(), lab::Current().nsDev1,
            {{"name=PN2100-SETR-610011 mac=025E7A610011 ip=10.61.0.51 model=PN2100 http=80",
              "name=PN3300-SETR-610012 mac=025E7A610012 ip=10.61.0.52 model=PN3300 http=80 delay=8000",
              "name=OC7-CAM-610013 mac=06C3D4610013 ip=10.61.0.53 model=OC7 http=80"},
             false},
            &suiteError_);
        if (lan1_)
            lan2_ = lab::DiscoverySimulator::Start(
                lab::Current(), lab::Current().nsDev2,
                {{"name=VS0800-SETR-620011 mac=025E7A620011 ip=10.62.0.51 model= http=80"}, false},
                &suiteError_);
    }
    static void TearDownTestSuite() {
        lan2_.reset();
        lan1_.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(lan1_ && lan2_) << suiteError_;
        MainDialogInLab::SetUp();
    }

    // Runs events until `rows` are all listed; whether they were.
    bool PumpUntilListed(const std::vector<const char*>& rows, int timeoutMs) {
        return PumpEventsUntil(
            [&] {
                const std::vector<std::string> listed = Rows();
                return std::all_of(rows.begin(), rows.end(),
                                   [&listed](const char* row) { return Lists(listed, row); });
            },
            timeoutMs);
    }

    static std::unique_ptr<lab::DiscoverySimulator> lan1_;
    static std::unique_ptr<lab::DiscoverySimulator> lan2_;
    static std::string suiteError_;
};

std::unique_ptr<lab::DiscoverySimulator> RefreshInTheLab::lan1_;
std::unique_ptr<lab::DiscoverySimulator> RefreshInTheLab::lan2_;
std::string RefreshInTheLab::suiteError_;

TEST_F(RefreshInTheLab, RefreshPressedTwiceQuicklyLeavesOneSearchAndEachDeviceListedOnce) {
    Click("m_btnSearch");
    const uint16_t firstPort = App().SearchController()->LocalPort();
    Click("m_btnSearch");

    // Both searches were answered by every device; only the second one's replies are listed.
    ASSERT_TRUE(PumpUntilListed({kOnTimeRow, kLan2Row, kLateRow}, kLateDeviceWithinMs));
    PumpEventsFor(500); // replies of both searches still on their way
    const std::vector<std::string> rows = Rows();
    for (const char* row : {kOnTimeRow, kLan2Row, kLateRow})
        EXPECT_EQ(RowsWithMac(rows, Mac(row)), 1u) << row;
    EXPECT_EQ(rows.size(), 3u) << testing::PrintToString(rows);
    EXPECT_EQ(App().DeviceTable().Count(), 3u);

    EXPECT_NE(App().SearchController()->IsSearching(), 0u);
    const unsigned port = App().SearchController()->LocalPort();
    EXPECT_EQ(SearchPortsOpen(lab::Current()), std::set<unsigned>{port})
        << "the first search's module (port " << firstPort << ") must be gone";
}

TEST_F(RefreshInTheLab, SearchWaitShowsItsWindowAndALateDeviceIsListedAfterItCloses) {
    Click("m_btnSearch");
    EXPECT_NE(ShownWindowTitled(kSearchWaitTitle), nullptr);
    EXPECT_TRUE(PumpUntilListed({kOnTimeRow, kLan2Row}, kListedWithinMs));

    ASSERT_TRUE(
        PumpEventsUntil([] { return ShownWindowTitled(kSearchWaitTitle) == nullptr; }, kWaitEndsWithinMs))
        << "the search wait never closed";
    EXPECT_FALSE(Lists(Rows(), kLateRow)) << "the late device answers only after the wait";

    // The search goes on after its wait: the late device gets its row, without a new wait window.
    bool waitShownAgain = false;
    EXPECT_TRUE(PumpEventsUntil(
        [&] {
            waitShownAgain = waitShownAgain || ShownWindowTitled(kSearchWaitTitle) != nullptr;
            return Lists(Rows(), kLateRow);
        },
        kLateDeviceWithinMs));
    EXPECT_FALSE(waitShownAgain);
    EXPECT_FALSE(RowsListMac(Rows(), Mac(kOtherMakerRow))) << "another maker's device is not listed";
}

TEST_F(RefreshInTheLab, WithEveryDeviceShownARefreshHasNoWaitAndListsOtherMakersDevices) {
    PressKey(WXK_F12, wxMOD_SHIFT);
    ASSERT_TRUE(App().ShowEveryDevice());

    Click("m_btnSearch");
    bool waitShown = ShownWindowTitled(kSearchWaitTitle) != nullptr;
    EXPECT_TRUE(PumpEventsUntil(
        [&] {
            waitShown = waitShown || ShownWindowTitled(kSearchWaitTitle) != nullptr;
            return Lists(Rows(), kOtherMakerRow) && Lists(Rows(), kOnTimeRow) && Lists(Rows(), kLan2Row);
        },
        kListedWithinMs));
    EXPECT_FALSE(waitShown);

    // Shift+F12 again: the brand filter is back, the next refresh has its wait again and drops the other
    // maker's device.
    PressKey(WXK_F12, wxMOD_SHIFT);
    ASSERT_FALSE(App().ShowEveryDevice());
    Click("m_btnSearch");
    EXPECT_NE(ShownWindowTitled(kSearchWaitTitle), nullptr);
    EXPECT_TRUE(PumpUntilListed({kOnTimeRow, kLan2Row}, kListedWithinMs));
    EXPECT_FALSE(RowsListMac(Rows(), Mac(kOtherMakerRow)));
    EXPECT_TRUE(
        PumpEventsUntil([] { return ShownWindowTitled(kSearchWaitTitle) == nullptr; }, kWaitEndsWithinMs));
}

} // namespace

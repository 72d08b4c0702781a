// The discovery module against simulated devices on the lab's two LANs: what is delivered, what is
// acknowledged, the MAC filter, and how fast it stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "discovery/drm_control.h"
#include "discovery/drm_wire.h"
#include "tests/discovery/lab_support.h"
#include "tests/support/wait_until.h"

using labsupport::StartSimulator;
using namespace std::chrono_literals;

namespace {

// Everything the module reports through its callback.
class Reports {
  public:
    static int32_t Callback(void* context, uint32_t event, void* data) {
        auto* self = static_cast<Reports*>(context);
        std::lock_guard<std::mutex> guard(self->lock_);
        self->events_.push_back(event);
        if (event == DRM_EVENT_DEVICE_FOUND)
            self->found_.push_back(*static_cast<const DeviceRecord*>(data));
        return 0;
    }
    std::vector<DeviceRecord> Found() {
        std::lock_guard<std::mutex> guard(lock_);
        return found_;
    }
    std::vector<uint32_t> Events() {
        std::lock_guard<std::mutex> guard(lock_);
        return events_;
    }
    std::set<std::string> FoundMacs() {
        std::set<std::string> macs;
        for (const DeviceRecord& record : Found()) {
            char text[DRM_MAC_TEXT_LENGTH + 1];
            DRMWire_MacBytesToText(record.mac, text);
            macs.insert(text);
        }
        return macs;
    }

  private:
    std::mutex lock_;
    std::vector<uint32_t> events_;
    std::vector<DeviceRecord> found_;
};

// A started module whose reports go to `reports`; stopped and released when the test ends.
class RunningModule {
  public:
    explicit RunningModule(Reports* reports, uint16_t port = 5010) {
        DRMCreateParams params{port, 1};
        EXPECT_EQ(DRMControl_Create(&handle, &params), 0);
        EXPECT_EQ(DRMControl_SetCallback(handle, reports, Reports::Callback), 0);
        EXPECT_EQ(DRMControl_Start(handle), 0);
    }
    ~RunningModule() {
        if (handle) {
            DRMControl_Stop(handle);
            DRMControl_Release(&handle);
        }
    }
    DRMControl* handle = nullptr;
};

std::set<std::string> AckedMacs(const lab::DiscoverySimulator& simulator) {
    std::set<std::string> macs;
    for (const auto& ack : simulator.Acks())
        macs.insert(ack.mac);
    return macs;
}

TEST(DiscoveryModule, FindsTheDevicesOfBothAdaptersAndAcknowledgesWithTheLastIdentifier) {
    auto lan1 = StartSimulator(lab::Current().nsDev1,
                               {"generate count=4 mac=00AA00000101 ip=10.61.1.1 name=SETR-A-"});
    auto lan2 = StartSimulator(lab::Current().nsDev2,
                               {"generate count=4 mac=00AA00000201 ip=10.62.1.1 name=SETR-B-"});
    ASSERT_TRUE(lan1 && lan2);
    Reports reports;
    RunningModule module(&reports);
    ASSERT_EQ(DRMControl_Search(module.handle), 0);

    const std::set<std::string> expected = {"00AA00000101", "00AA00000102", "00AA00000103", "00AA00000104",
                                            "00AA00000201", "00AA00000202", "00AA00000203", "00AA00000204"};
    ASSERT_TRUE(WaitUntil([&] { return reports.FoundMacs() == expected; }, 5s));
    // The address is the one the device reports, not the simulator's own source address.
    for (const DeviceRecord& record : reports.Found()) {
        std::string ip = record.ipText;
        EXPECT_TRUE(ip.rfind("10.61.1.", 0) == 0 || ip.rfind("10.62.1.", 0) == 0) << ip;
    }

    // Each adapter sent its request three times with an identifier of its own; every acknowledgement on
    // both LANs carries the identifier of the adapter served last.
    ASSERT_TRUE(WaitUntil([&] { return lan1->Acks().size() >= 12 && lan2->Acks().size() >= 12; }, 5s));
    auto requests1 = lan1->Requests();
    auto requests2 = lan2->Requests();
    ASSERT_EQ(requests1.size(), 3u);
    ASSERT_EQ(requests2.size(), 3u);
    EXPECT_NE(requests1[0].requestId, requests2[0].requestId);
    const uint32_t last = std::max(requests1[0].requestId, requests2[0].requestId);
    for (const auto* simulator : {lan1.get(), lan2.get()}) {
        for (const auto& ack : simulator->Acks())
            EXPECT_EQ(ack.requestId, last) << ack.mac;
    }
}

// A device at its factory address, with no route to the PC's subnet, answers by broadcast: the module takes
// that reply on the adapter it came in on, lists the device and acknowledges it by broadcast on that LAN,
// beside a device that answers by unicast. Each of the three replies of each device counts once.
TEST(DiscoveryModule, ADeviceThatAnswersByBroadcastIsFoundAndAcknowledged) {
    auto lan1 = StartSimulator(lab::Current().nsDev1,
                               {"mac=00AA00000301 ip=192.168.0.99 name=SETR-FACTORY reply=broadcast",
                                "mac=00AA00000302 ip=10.61.3.2 name=SETR-UNICAST"});
    ASSERT_TRUE(lan1);
    Reports reports;
    RunningModule module(&reports, 5011);
    ASSERT_EQ(DRMControl_Search(module.handle), 0);

    const std::set<std::string> both = {"00AA00000301", "00AA00000302"};
    ASSERT_TRUE(WaitUntil([&] { return reports.FoundMacs() == both; }, 5s));
    ASSERT_TRUE(WaitUntil([&] { return lan1->Acks().size() >= 6; }, 5s));
    EXPECT_EQ(AckedMacs(*lan1), both);
    EXPECT_EQ(reports.Found().size(), 6u) << "a reply was delivered more than once";
}

TEST(DiscoveryModule, MacFilterStopsCallbacksAndAcknowledgementsForOtherDevices) {
    // Every simulated device answers even a search that names another one: the module must filter.
    auto lan1 =
        StartSimulator(lab::Current().nsDev1, {"generate count=3 mac=00AA00000301 ip=10.61.3.1 name=SETR-C-"},
                       /*answerAll=*/true);
    ASSERT_TRUE(lan1);
    Reports reports;
    RunningModule module(&reports, 5011);
    const std::string wanted = "00AA00000302";

    struct {
        const char* what;
        std::string macText;
        std::string requestFilter; // what the devices see in the request
    } searches[] = {
        {"12 characters set the filter", wanted, wanted},
        {"shorter text leaves the old filter", "00AA0000", ""},
        {"longer text leaves the old filter", "00AA000003011", ""},
        {"non-hex text leaves the old filter", "00AA0000030G", ""},
    };
    size_t requestsBefore = 0;
    for (const auto& search : searches) {
        SCOPED_TRACE(search.what);
        ASSERT_EQ(DRMControl_SearchDevice(module.handle, search.macText.c_str()), 0);
        ASSERT_TRUE(WaitUntil([&] { return lan1->Requests().size() == requestsBefore + 3; }, 3s));
        requestsBefore += 3;
        EXPECT_EQ(lan1->Requests().back().macFilter, search.requestFilter);
        // Three devices answer three requests; give the replies time to be taken.
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(reports.FoundMacs(), std::set<std::string>{wanted});
        EXPECT_EQ(AckedMacs(*lan1), std::set<std::string>{wanted});
    }
}

TEST(DiscoveryModule, MalformedRepliesAreDroppedWithoutAcknowledgement) {
    struct Kind {
        const char* malformed;
        bool delivered;
    };
    const Kind kinds[] = {
        {"trailing-1", false},    {"trailing-2", false},    {"no-http", false},
        {"http-zero", false},     {"ext-overlong", false},  {"subitem-past-container", false},
        {"unknown-type", false},  {"truncated", false},     {"oversize", false},
        {"short-overlong", true}, {"model-overlong", true}, {"unknown-subtype", true},
    };
    std::vector<std::string> lines = {"mac=00AA00000400 ip=10.61.4.100 name=SETR-GOOD model=QM-1"};
    std::set<std::string> deliveredMacs = {"00AA00000400"};
    char mac[13];
    for (size_t i = 0; i < std::size(kinds); ++i) {
        std::snprintf(mac, sizeof mac, "00AA000004%02zu", i + 1);
        lines.push_back(std::string("mac=") + mac + " ip=10.61.4." + std::to_string(i + 1) +
                        " name=SETR-BAD port2=554 short=ab model=QM-2 cap=1 ext=0102 tlv5=7 malformed=" +
                        kinds[i].malformed);
        if (kinds[i].delivered)
            deliveredMacs.insert(mac);
    }
    auto lan1 = StartSimulator(lab::Current().nsDev1, lines);
    ASSERT_TRUE(lan1);
    Reports reports;
    RunningModule module(&reports, 5012);
    ASSERT_EQ(DRMControl_Search(module.handle), 0);

    ASSERT_TRUE(WaitUntil([&] { return reports.FoundMacs() == deliveredMacs; }, 5s));
    std::this_thread::sleep_for(500ms); // late replies of the rejected kinds would show up now
    EXPECT_EQ(reports.FoundMacs(), deliveredMacs);
    EXPECT_EQ(AckedMacs(*lan1), deliveredMacs);
    for (const DeviceRecord& record : reports.Found()) {
        // A sub-item that breaks its rule ends the container: nothing after it is read.
        if (std::string(record.deviceName) == "SETR-BAD") {
            EXPECT_EQ(record.capability, 0u) << record.ipText;
        }
    }
}

TEST(DiscoveryModule, StopThenReleaseReturnsWithinACycleAfterTheStoppedEvent) {
    Reports reports;
    RunningModule module(&reports, 5013);
    ASSERT_EQ(DRMControl_Search(module.handle), 0);
    std::this_thread::sleep_for(50ms);

    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(DRMControl_Stop(module.handle), 0);
    ASSERT_EQ(DRMControl_Release(&module.handle), 0);
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(module.handle, nullptr);
    // A cycle is about 120 ms; the bound is loose on purpose (a busy machine must not fail it) and still
    // far below the 5-second release fallback.
    EXPECT_LT(took, 1500ms);
    std::vector<uint32_t> events = reports.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), static_cast<uint32_t>(DRM_EVENT_STOPPED));
    EXPECT_EQ(std::count(events.begin(), events.end(), DRM_EVENT_STOPPED), 1);
}

TEST(DiscoveryModule, ReleaseWithoutStopStillEndsTheWorker) {
    Reports reports;
    RunningModule module(&reports, 5014);
    ASSERT_EQ(DRMControl_Release(&module.handle), 0);
    EXPECT_EQ(reports.Events(), std::vector<uint32_t>{DRM_EVENT_STOPPED});
}

} // namespace

// The coordinator of several devices at once, with stand-in connections: who is connected and counted, the
// texts the user is told, the events and their counts, and workers that really run at the same time.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/scripted_prompter.h"
#include "upgrade/upgrade_batch.h"
#include "upgrade/upgrade_batch_text.h"

namespace {

using upgrade::CUpgradeBatch;
using upgrade::IUpgradeTarget;
using upgrade::UpgradeBatchCounts;
using upgrade::UpgradeDeviceProgress;
using upgrade::UpgradeDeviceState;

constexpr int32_t kConnectRefused = static_cast<int32_t>(0x80090001);

DeviceRecord Device(uint8_t last) {
    DeviceRecord record{};
    const uint8_t mac[6] = {0x00, 0x02, 0xD1, 0x00, 0x00, last};
    std::memcpy(record.mac, mac, sizeof mac);
    std::snprintf(record.ipText, sizeof record.ipText, "10.61.11.%u", last);
    std::snprintf(record.deviceName, sizeof record.deviceName, "PN2100-SETR-0104a");
    return record;
}

// Every started target waits at a barrier until all `expected` have started, so a batch that ran its
// devices one after the other would never get past the first.
struct Barrier {
    std::mutex lock;
    std::condition_variable changed;
    size_t arrived = 0;
    size_t expected = 0;

    void Arrive() {
        std::unique_lock<std::mutex> hold(lock);
        ++arrived;
        changed.notify_all();
        changed.wait(hold, [this] { return arrived >= expected; });
    }
};

class StandInTarget : public IUpgradeTarget {
  public:
    StandInTarget(int32_t result, Barrier* barrier) : result_(result), barrier_(barrier) {}
    int32_t Upgrade(const std::string& path, UpgradeProgressCallback progress, void* userData) override {
        barrier_->Arrive();
        EXPECT_EQ("/firmware.pkg", path);
        progress(userData, UPGRADE_STEP_CHECKING, 0, "Checking Firmware");
        progress(userData, UPGRADE_STEP_TOTAL_SIZE, 12000, "");
        for (int piece = 0; piece < 4; ++piece)
            progress(userData, UPGRADE_STEP_UPLOADING, 3000, "Uploading");
        return result_;
    }

  private:
    int32_t result_;
    Barrier* barrier_;
};

// Records what each device went through; called from the workers.
struct RecordingEvents : upgrade::IUpgradeBatchEvents {
    std::mutex lock;
    std::vector<std::string> connections;
    std::map<size_t, std::vector<uint32_t>> percents;
    std::map<size_t, int32_t> results;
    std::vector<UpgradeBatchCounts> finishedCounts;

    void OnConnected(size_t index) override { connections.push_back("connected " + std::to_string(index)); }
    void OnConnectFailed(size_t index, int32_t) override {
        connections.push_back("failed " + std::to_string(index));
    }
    void OnProgress(size_t index, const UpgradeDeviceProgress& progress) override {
        std::lock_guard<std::mutex> hold(lock);
        if (progress.step == UPGRADE_STEP_UPLOADING)
            percents[index].push_back(progress.percent);
    }
    void OnFinished(size_t index, int32_t result, const UpgradeBatchCounts& counts) override {
        std::lock_guard<std::mutex> hold(lock);
        results[index] = result;
        finishedCounts.push_back(counts);
    }
};

// Devices 0..n-1; those in `unreachable` fail to connect, those in `failing` fail their upgrade with -1.
struct BatchRun {
    CScriptedPrompter prompter;
    RecordingEvents events;
    Barrier barrier;
    std::vector<DeviceRecord> devices;
    std::set<size_t> unreachable;
    std::set<size_t> failing;
    std::vector<std::string> busyWhileConnecting;

    upgrade::UpgradeConnect Connect() {
        return [this](const DeviceRecord& device, std::unique_ptr<IUpgradeTarget>* target) {
            const size_t index = device.mac[5];
            busyWhileConnecting.push_back(std::to_string(prompter.BusyShown()));
            if (unreachable.count(index))
                return kConnectRefused;
            *target = std::make_unique<StandInTarget>(failing.count(index) ? -1 : 0, &barrier);
            return 0;
        };
    }
    void Make(size_t count) {
        for (size_t i = 0; i < count; ++i)
            devices.push_back(Device(static_cast<uint8_t>(i)));
        barrier.expected = count - unreachable.size();
    }
};

// Three devices, one of which cannot be connected: it is told and left out, the counts run to 2/2 and the
// summary counts only the two that were connected.
TEST(UpgradeBatchTest, UnreachableDeviceIsLeftOutOfTheCounts) {
    BatchRun run;
    run.unreachable = {1};
    run.failing = {2};
    run.Make(3);
    {
        CUpgradeBatch batch(run.devices, "/firmware.pkg", &run.prompter, run.Connect(), &run.events);
        EXPECT_EQ(2u, batch.Start());
        batch.Wait();

        const UpgradeBatchCounts counts = batch.Counts();
        EXPECT_EQ(2u, counts.connected);
        EXPECT_EQ(2u, counts.finished);
        EXPECT_EQ(1u, counts.failed);
        const auto outcomes = batch.Outcomes();
        EXPECT_EQ(UpgradeDeviceState::kSucceeded, outcomes[0].state);
        EXPECT_EQ(UpgradeDeviceState::kNotConnected, outcomes[1].state);
        EXPECT_EQ(kConnectRefused, outcomes[1].result);
        EXPECT_EQ(UpgradeDeviceState::kFailed, outcomes[2].state);
        EXPECT_EQ("2/2 upgrades is completed.", upgrade::UpgradeBatch_ProgressText(counts));
        const std::vector<PromptMessage> summary = upgrade::UpgradeBatch_Summary(run.devices, outcomes);
        ASSERT_EQ(2u, summary.size());
        EXPECT_EQ("Firmware upgrade", summary[0].caption);
        EXPECT_EQ("Firmware upgrade for the device  (MAC = 00-02-D1-00-00-02 ) Failed!", summary[0].text);
        EXPECT_EQ("Upgrade Firmware", summary[1].caption);
        EXPECT_EQ("The number of devices is upgraded successfully :1.\nThe number of devices is upgraded failed :1.\n",
                  summary[1].text);
    }
    EXPECT_EQ((std::vector<std::string>{"Connect error|Cannot connect to the device 00-02-D1-00-00-01. Ignore the "
                                        "upgrade of this device!"}),
              run.prompter.Lines());
    EXPECT_EQ((std::vector<std::string>{"Connecting to the device (MAC = 00-02-D1-00-00-00 )...",
                                        "Connecting to the device (MAC = 00-02-D1-00-00-01 )...",
                                        "Connecting to the device (MAC = 00-02-D1-00-00-02 )..."}),
              run.prompter.BusyTexts());
    EXPECT_EQ((std::vector<std::string>{"1", "1", "1"}), run.busyWhileConnecting);
    EXPECT_EQ(0, run.prompter.BusyShown());
    EXPECT_EQ((std::vector<std::string>{"connected 0", "failed 1", "connected 2"}), run.events.connections);
    EXPECT_EQ((std::map<size_t, int32_t>{{0, 0}, {2, -1}}), run.events.results);
    // The finished counts grow by one per event and never count the unreachable device.
    ASSERT_EQ(2u, run.events.finishedCounts.size());
    EXPECT_EQ(1u, run.events.finishedCounts[0].finished);
    EXPECT_EQ(2u, run.events.finishedCounts[1].finished);
    EXPECT_EQ(2u, run.events.finishedCounts[1].connected);
}

// Sixteen devices run at the same time (each waits until all have started); every piece of the upload
// moves the percent, reported once per new value; all succeeding gives the one success message.
TEST(UpgradeBatchTest, SixteenDevicesRunAtOnce) {
    BatchRun run;
    run.Make(upgrade::kMaxUpgradeDevices);
    CUpgradeBatch batch(run.devices, "/firmware.pkg", &run.prompter, run.Connect(), &run.events);
    EXPECT_EQ(upgrade::kMaxUpgradeDevices, batch.Start());
    batch.Wait();
    EXPECT_EQ(16u, batch.Counts().finished);
    EXPECT_EQ(0u, batch.Counts().failed);
    for (size_t i = 0; i < upgrade::kMaxUpgradeDevices; ++i)
        EXPECT_EQ((std::vector<uint32_t>{25, 50, 75, 100}), run.events.percents[i]) << "device " << i;
    const std::vector<PromptMessage> summary = upgrade::UpgradeBatch_Summary(run.devices, batch.Outcomes());
    ASSERT_EQ(1u, summary.size());
    EXPECT_EQ("Firmware upgrade for all selected devices succeeded.", summary[0].text);
}

// More than sixteen devices start nothing and connect to none.
TEST(UpgradeBatchTest, SeventeenDevicesStartNothing) {
    BatchRun run;
    run.Make(upgrade::kMaxUpgradeDevices + 1);
    CUpgradeBatch batch(run.devices, "/firmware.pkg", &run.prompter, run.Connect(), &run.events);
    EXPECT_EQ(0u, batch.Start());
    EXPECT_TRUE(run.busyWhileConnecting.empty());
    EXPECT_EQ(0u, batch.Counts().connected);
}

TEST(UpgradeBatchTextTest, ProgressWhileRunning) {
    UpgradeBatchCounts counts;
    counts.connected = 3;
    counts.finished = 1;
    EXPECT_EQ("Firmware upgrade is in progress.\n1/3 upgrade is completed. 2/3 is on going...",
              upgrade::UpgradeBatch_ProgressText(counts));
    // The translation hook sees each fixed piece.
    std::set<std::string> pieces;
    const std::string translated = upgrade::UpgradeBatch_ProgressText(counts, [&](const char* text) {
        pieces.insert(text);
        return "<" + std::string(text) + ">";
    });
    EXPECT_EQ((std::set<std::string>{"Firmware upgrade is in progress", "upgrade is completed", "is on going"}),
              pieces);
    EXPECT_EQ("<Firmware upgrade is in progress>.\n1/3 <upgrade is completed>. 2/3 <is on going>...", translated);
}

} // namespace

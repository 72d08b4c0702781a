/*
 * Upgrades a list of devices in parallel, one thread per connected device. Start connects the
 * devices one after another on the caller's thread, each through the connect function under a busy
 * notice, and each success becomes a Worker. A Worker's thread runs its target's upgrade and
 * records the outcome. Counts and outcomes are shared under lock_ and each worker's progress under
 * its own lock, and events are raised outside both locks. Wait, which the destructor also calls,
 * joins the threads.
 */
#include "upgrade/upgrade_batch.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "base/os_result.h"
#include "upgrade/upgrade_batch_text.h"

namespace upgrade {
namespace {

constexpr uint32_t kWholePercent = 100;

// A device reached through its own server keeper.
class KeeperTarget : public IUpgradeTarget {
  public:
    KeeperTarget(std::unique_ptr<CServerKeeper> keeper, DeviceUpgradeOptions options)
        : keeper_(std::move(keeper)), options_(std::move(options)) {}

    int32_t Upgrade(const std::string& firmwarePath, UpgradeProgressCallback progress, void* userData) override {
        // The stored options are copied per call, so options_ keeps its own callback fields and
        // only this run gets `progress` and `userData`.
        DeviceUpgradeOptions options = options_;
        options.progress = progress;
        options.userData = userData;
        return UpgradeDevice(*keeper_, firmwarePath, options);
    }

  private:
    std::unique_ptr<CServerKeeper> keeper_;
    DeviceUpgradeOptions options_;
};

} // namespace

std::unique_ptr<IUpgradeTarget> UpgradeBatch_KeeperTarget(std::unique_ptr<CServerKeeper> keeper,
                                                          const DeviceUpgradeOptions& options) {
    return std::make_unique<KeeperTarget>(std::move(keeper), options);
}

UpgradeConnect UpgradeBatch_KeeperConnect(ServerController* controller, const ServerKeeperServices& services,
                                          const std::string& userName, const DeviceUpgradeOptions& options) {
    // Captures by value: `controller` is a copied pointer that must stay valid for every call,
    // while `userName` and `options` are copies.
    return [=](const DeviceRecord& device, std::unique_ptr<IUpgradeTarget>* target) {
        ServerKeeperDescriptor descriptor = ServerKeeper_DescribeDevice(device, controller);
        descriptor.userName = userName;
        std::unique_ptr<CServerKeeper> keeper;
        const int32_t result = CServerKeeper::Create(descriptor, services, &keeper);
        // When the keeper is not made, `*target` stays empty and the failure is returned for
        // Connect to record.
        if (result == 0)
            *target = UpgradeBatch_KeeperTarget(std::move(keeper), options);
        return result;
    };
}

// One connected device: its connection, its thread and what its upload has sent so far. The progress
// fields are written by the upgrade's callback, which runs on the worker or the socket service's thread but
// never on both at once (the run waits for each FTP operation); the lock makes that plain.
struct CUpgradeBatch::Worker {
    CUpgradeBatch* batch = nullptr;
    size_t index = 0;
    std::unique_ptr<IUpgradeTarget> target;
    std::thread thread;

    std::mutex progressLock;
    UpgradeDeviceProgress progress;
};

CUpgradeBatch::CUpgradeBatch(std::vector<DeviceRecord> devices, std::string firmwarePath, IUserPrompter* prompter,
                             UpgradeConnect connect, IUpgradeBatchEvents* events)
    : devices_(std::move(devices)), firmwarePath_(std::move(firmwarePath)), prompter_(prompter),
      connect_(std::move(connect)), events_(events), outcomes_(devices_.size()) {}

CUpgradeBatch::~CUpgradeBatch() {
    Wait();
}

size_t CUpgradeBatch::Start() {
    // A batch starts once; a second call, or a list larger than kMaxUpgradeDevices, starts nothing
    // and returns 0.
    if (started_ || devices_.size() > kMaxUpgradeDevices)
        return 0;
    started_ = true;
    // Every connection is made before any thread starts, so workers_ is complete and unchanged
    // while the threads run and Wait iterates it.
    for (size_t i = 0; i < devices_.size(); ++i)
        Connect(i);
    size_t started = 0;
    for (const std::unique_ptr<Worker>& worker : workers_) {
        try {
            worker->thread = std::thread(&CUpgradeBatch::RunWorker, this, worker.get());
            ++started;
        } catch (const std::system_error&) {
            // Counted as connected, so it must finish too, or the counts would never reach their end.
            prompter_->Show(UpgradeBatch_ThreadError());
            UpgradeBatchCounts counts;
            {
                std::lock_guard<std::mutex> hold(lock_);
                outcomes_[worker->index] = {UpgradeDeviceState::kFailed, OS_E_OUT_OF_MEMORY};
                ++counts_.finished;
                ++counts_.failed;
                counts = counts_;
            }
            events_->OnFinished(worker->index, OS_E_OUT_OF_MEMORY, counts);
        }
    }
    // Threads actually started, which can be fewer than the devices connected; those that failed
    // to connect or start were already reported through events_.
    return started;
}

void CUpgradeBatch::Connect(size_t index) {
    const DeviceRecord& device = devices_[index];
    std::unique_ptr<IUpgradeTarget> target;
    int32_t result = 0;
    {
        // The busy notice is held only while connect_ runs and is released before any error is
        // shown.
        const std::unique_ptr<IBusyNotice> busy = prompter_->ShowBusy(UpgradeBatch_ConnectingText(device));
        result = connect_(device, &target);
    }
    if (result != 0 || !target) {
        // A zero result with no target becomes OS_FAIL, so a device without a target is never
        // recorded with code 0.
        const int32_t code = result != 0 ? result : OS_FAIL;
        {
            std::lock_guard<std::mutex> hold(lock_);
            outcomes_[index] = {UpgradeDeviceState::kNotConnected, code};
        }
        prompter_->Show(UpgradeBatch_ConnectError(device));
        events_->OnConnectFailed(index, code);
        return;
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Only the state changes; the code stays at its initial value until RunWorker writes the
        // result.
        outcomes_[index].state = UpgradeDeviceState::kUpgrading;
        ++counts_.connected;
    }
    auto worker = std::make_unique<Worker>();
    worker->batch = this;
    worker->index = index;
    worker->target = std::move(target);
    workers_.push_back(std::move(worker));
    events_->OnConnected(index);
}

// `userData` is the Worker passed by RunWorker. TOTAL_SIZE sets the whole, and each UPLOADING adds
// its piece. Total 2000 with pieces of 700 and 800 gives 1500 sent, and 1500 * 100 / 2000 = 75
// percent.
void CUpgradeBatch::OnUpgradeProgress(void* userData, int32_t step, uint32_t value, const char* text) {
    Worker* worker = static_cast<Worker*>(userData);
    UpgradeDeviceProgress report;
    {
        std::lock_guard<std::mutex> hold(worker->progressLock);
        UpgradeDeviceProgress& progress = worker->progress;
        const int32_t lastStep = progress.step;
        const uint32_t lastPercent = progress.percent;
        if (step == UPGRADE_STEP_TOTAL_SIZE)
            progress.totalBytes = value;
        else if (step == UPGRADE_STEP_UPLOADING)
            progress.sentBytes += value;
        if (progress.totalBytes > 0) {
            // Sent is capped at the total so the percent never exceeds 100; with no total known
            // yet the percent is left as it was, which avoids a division by zero.
            const uint64_t sent = std::min(progress.sentBytes, progress.totalBytes);
            progress.percent = static_cast<uint32_t>(sent * kWholePercent / progress.totalBytes);
        }
        progress.step = step;
        progress.text = text ? text : "";
        // The upload reports every piece it sends; the front ends hear of a new step or a new percent.
        if (step == lastStep && progress.percent == lastPercent)
            return;
        report = progress;
    }
    // A copy is reported after the lock is released, so the handler never runs while holding
    // progressLock.
    worker->batch->events_->OnProgress(worker->index, report);
}

void CUpgradeBatch::RunWorker(Worker* worker) {
    const int32_t result = worker->target->Upgrade(firmwarePath_, &CUpgradeBatch::OnUpgradeProgress, worker);
    UpgradeBatchCounts counts;
    {
        std::lock_guard<std::mutex> hold(lock_);
        outcomes_[worker->index] = {result == 0 ? UpgradeDeviceState::kSucceeded : UpgradeDeviceState::kFailed,
                                    result};
        ++counts_.finished;
        // The counts are copied under the lock, so the event carries a snapshot consistent with
        // this outcome.
        counts_.failed += result != 0;
        counts = counts_;
    }
    events_->OnFinished(worker->index, result, counts);
}

void CUpgradeBatch::Wait() {
    // Threads never started are not joinable and are skipped; the caller must not be a worker
    // thread, which cannot join itself.
    for (const std::unique_ptr<Worker>& worker : workers_) {
        if (worker->thread.joinable())
            worker->thread.join();
    }
}

// Returned by copy under lock_, so callers may read them while the workers are still running.
UpgradeBatchCounts CUpgradeBatch::Counts() const {
    std::lock_guard<std::mutex> hold(lock_);
    return counts_;
}

std::vector<UpgradeDeviceOutcome> CUpgradeBatch::Outcomes() const {
    std::lock_guard<std::mutex> hold(lock_);
    return outcomes_;
}

} // namespace upgrade

// The upgrade of up to 16 devices of one model with one firmware file, GUI-free: the coordinator under the
// upgrade dialog and `setrova-cli upgrade`.
//
// Start connects to each device in order on the caller's thread (a busy notice while it connects; a device
// that cannot be connected is told through the prompter and left out), then runs one worker thread per
// connected device, all at once, each upgrading its device through its own connection. The front end learns
// what happens through IUpgradeBatchEvents.
//
// Threading: OnConnected and OnConnectFailed come on the thread that called Start. OnProgress and OnFinished
// come from other threads (the device's worker, or the socket service's thread for the upload's pieces), for
// different devices at the same time: the GUI posts them to its own thread, the CLI prints under a lock. (Only
// a device whose worker could not be started is finished on Start's thread.) Counts and Outcomes may be read
// from any thread. The destructor waits for the workers.
#ifndef SETROVA_UPGRADE_UPGRADE_BATCH_H
#define SETROVA_UPGRADE_UPGRADE_BATCH_H

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "discovery/device_record.h"
#include "keeper/server_keeper.h"
#include "prompt/user_prompt.h"
#include "upgrade/upgrade_device.h"

namespace upgrade {

constexpr size_t kMaxUpgradeDevices = 16;

// One connected device, as a worker upgrades it.
class IUpgradeTarget {
  public:
    virtual ~IUpgradeTarget() = default;
    // Upgrades the device with the file; 0 or the failure's code. Runs on the device's worker thread and
    // reports its steps to `progress` with `userData`.
    virtual int32_t Upgrade(const std::string& firmwarePath, UpgradeProgressCallback progress, void* userData) = 0;
};

// Connects to one device: 0 with *target set, or the failure's code (its prompts were the report).
using UpgradeConnect = std::function<int32_t(const DeviceRecord& device, std::unique_ptr<IUpgradeTarget>* target)>;

// A device reached through a keeper that is already logged in, upgraded by UpgradeDevice with `options`.
std::unique_ptr<IUpgradeTarget> UpgradeBatch_KeeperTarget(std::unique_ptr<CServerKeeper> keeper,
                                                          const DeviceUpgradeOptions& options);

// The program's connect: a server keeper made from the record with `userName`, logged in and loaded with
// `services` (their prompter asks for the password), upgraded by UpgradeDevice with `options` (its progress
// and user data are the batch's). `controller` must outlive the batch.
UpgradeConnect UpgradeBatch_KeeperConnect(ServerController* controller, const ServerKeeperServices& services,
                                          const std::string& userName, const DeviceUpgradeOptions& options);

// Only devices that were connected count.
struct UpgradeBatchCounts {
    uint32_t connected = 0;
    uint32_t finished = 0;
    uint32_t failed = 0; // finished with a non-zero result
};

struct UpgradeDeviceProgress {
    int32_t step = 0;         // UPGRADE_STEP_*, or a failure's code for a file that could not be sent
    const char* text = "";    // the step's status text, or the remote folder and name of that file
    uint64_t sentBytes = 0;   // of the upload, so far
    uint64_t totalBytes = 0;  // of all files to send; 0 until known
    uint32_t percent = 0;     // sentBytes of totalBytes, 0 to 100
};

// The batch's events; each has an empty default. `index` is the device's position in the batch.
class IUpgradeBatchEvents {
  public:
    virtual ~IUpgradeBatchEvents() = default;
    virtual void OnConnected(size_t /*index*/) {}
    virtual void OnConnectFailed(size_t /*index*/, int32_t /*code*/) {}
    // A new step, or the upload's percent moved; from a worker or service thread.
    virtual void OnProgress(size_t /*index*/, const UpgradeDeviceProgress& /*progress*/) {}
    // The device's upgrade ended; `counts` already include it. From the device's worker thread (on the thread
    // of Start when its worker could not be started: it then ends with OS_E_OUT_OF_MEMORY).
    virtual void OnFinished(size_t /*index*/, int32_t /*result*/, const UpgradeBatchCounts& /*counts*/) {}
};

enum class UpgradeDeviceState {
    kWaiting,       // not connected yet
    kNotConnected,  // the connection failed: left out of the counts
    kUpgrading,
    kSucceeded,
    kFailed,
};

struct UpgradeDeviceOutcome {
    UpgradeDeviceState state = UpgradeDeviceState::kWaiting;
    int32_t result = -1; // the upgrade's code once finished; the connect failure's code when not connected
};

class CUpgradeBatch {
  public:
    // `prompter`, `events` and what `connect` uses must outlive the batch.
    CUpgradeBatch(std::vector<DeviceRecord> devices, std::string firmwarePath, IUserPrompter* prompter,
                  UpgradeConnect connect, IUpgradeBatchEvents* events);
    // Waits for the workers, then releases the connections.
    ~CUpgradeBatch();
    CUpgradeBatch(const CUpgradeBatch&) = delete;
    CUpgradeBatch& operator=(const CUpgradeBatch&) = delete;

    // Connects and starts the workers; returns how many were started. More than kMaxUpgradeDevices devices,
    // or a second call, start nothing.
    size_t Start();
    // Blocks until every worker has finished.
    void Wait();

    UpgradeBatchCounts Counts() const;
    std::vector<UpgradeDeviceOutcome> Outcomes() const;
    const std::vector<DeviceRecord>& Devices() const { return devices_; }

  private:
    struct Worker;
    static void OnUpgradeProgress(void* userData, int32_t step, uint32_t value, const char* text);
    void Connect(size_t index);
    void RunWorker(Worker* worker);

    const std::vector<DeviceRecord> devices_;
    const std::string firmwarePath_;
    IUserPrompter* prompter_;
    UpgradeConnect connect_;
    IUpgradeBatchEvents* events_;
    bool started_ = false;

    mutable std::mutex lock_; // outcomes_ and counts_
    std::vector<UpgradeDeviceOutcome> outcomes_;
    UpgradeBatchCounts counts_;
    std::vector<std::unique_ptr<Worker>> workers_;
};

} // namespace upgrade

#endif

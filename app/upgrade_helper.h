// CUpgradeHelper: one run of the upgrade dialog. It connects to every device through the upgrade batch
// (upgrade/upgrade_batch.h: a busy notice per device, a device that cannot be connected told and left
// out), shows the progress dialog "Firmware upgrade" with the counts of the connected devices while their
// workers all run at once, and when the last has finished closes it and tells the result.
//
// The batch's workers report from their own threads; the helper only queues their end to the GUI thread
// (wxQueueEvent), where everything else it does runs.
#ifndef SETROVA_APP_UPGRADE_HELPER_H
#define SETROVA_APP_UPGRADE_HELPER_H

#include <wx/event.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/progress_dialog.h"
#include "upgrade/upgrade_batch.h"

class IUserPrompter;
class wxThreadEvent;

class CUpgradeHelper : public wxEvtHandler, public upgrade::IUpgradeBatchEvents {
  public:
    // `dialog` owns the progress; `prompter` and what `connect` uses must outlive the helper.
    CUpgradeHelper(wxWindow* dialog, IUserPrompter& prompter, upgrade::UpgradeConnect connect);
    // Waits for the workers of a run still going.
    ~CUpgradeHelper() override;

    // Which devices of a run were upgraded, by position; all false when any connected device failed.
    using Upgraded = std::vector<bool>;

    // Connects the devices (on this, the GUI thread) and starts their upgrade with the file at
    // `firmwarePath`. `finished` is called on the GUI thread once every connected device has finished:
    // before the success is told when all of them succeeded, after the failures are told otherwise. When no
    // device could be connected nothing runs and `finished` is not called.
    void Start(const std::vector<DeviceRecord>& devices, const std::string& firmwarePath,
               std::function<void(const Upgraded& upgraded)> finished);
    bool Running() const { return batch_ != nullptr; }

  private:
    // From a worker thread.
    void OnFinished(size_t index, int32_t result, const upgrade::UpgradeBatchCounts& counts) override;
    void OnDeviceFinished(wxThreadEvent& event);
    void EndRun();

    IUserPrompter& prompter_;
    upgrade::UpgradeConnect connect_;
    std::unique_ptr<upgrade::CUpgradeBatch> batch_;
    std::function<void(const Upgraded&)> finished_;
    CProgressHolder progress_;
};

#endif

// How `setrova-cli upgrade` shows the devices' progress while they upgrade at once: on a terminal a bar per
// device on stderr, redrawn in place; otherwise one line per device event (connected or not, each new step,
// every tenth of the upload, the result). Events come from the devices' workers: every write is under one
// lock.
#ifndef SETROVA_CLI_CMD_UPGRADE_REPORT_H
#define SETROVA_CLI_CMD_UPGRADE_REPORT_H

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "upgrade/upgrade_batch.h"

class CUpgradeReport : public upgrade::IUpgradeBatchEvents {
  public:
    // `bars`: redraw bars on stderr (a terminal); else event lines go to `lines`.
    CUpgradeReport(const std::vector<DeviceRecord>& devices, bool bars, FILE* lines);

    void OnConnected(size_t index) override;
    void OnConnectFailed(size_t index, int32_t code) override;
    void OnProgress(size_t index, const upgrade::UpgradeDeviceProgress& progress) override;
    void OnFinished(size_t index, int32_t result, const upgrade::UpgradeBatchCounts& counts) override;

  private:
    struct Row {
        std::string label; // MAC and address
        std::string stage;
        uint32_t percent = 0;
        uint32_t linePercent = 0; // the last tenth printed as a line
    };
    void Line(size_t index, const std::string& text);
    void Redraw();

    std::mutex lock_;
    std::vector<Row> rows_;
    bool bars_;
    FILE* lines_;
    bool drawn_ = false;
};

#endif

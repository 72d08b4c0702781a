/*
 * Shows the progress of a batch upgrade. The constructor makes one row per device, holding its
 * MAC, its address and the stage "waiting". Each event handler takes the lock, updates its row and
 * goes through Line. When bars are on, Line redraws every bar on stderr in place; otherwise it
 * writes one line to the chosen stream. Without bars, upload progress is thinned to one line per
 * tenth. The redraw moves the cursor up by the row count, so it assumes the block is the last
 * thing written to stderr.
 */
#include "cli/cmd_upgrade_report.h"

#include "cli/terminal_text.h"

namespace {

constexpr uint32_t kBarWidth = 30;
constexpr uint32_t kLineStepPercent = 10;

std::string CodeText(int32_t code) {
    char text[160];
    std::snprintf(text, sizeof text, "%s (0x%08X)", upgrade::UpgradeDevice_ResultText(code),
                  static_cast<unsigned>(code));
    return text;
}

} // namespace

CUpgradeReport::CUpgradeReport(const std::vector<DeviceRecord>& devices, bool bars, FILE* lines)
    : rows_(devices.size()), bars_(bars), lines_(lines) {
    for (size_t i = 0; i < devices.size(); ++i) {
        char mac[DEVICE_MAC_TEXT_SIZE];
        DeviceRecord_FormatMac(devices[i].mac, mac);
        rows_[i].label = std::string(mac) + " " + TerminalText(devices[i].ipText);
        rows_[i].stage = "waiting";
    }
}

void CUpgradeReport::Line(size_t index, const std::string& text) {
    rows_[index].stage = text;
    if (bars_) {
        Redraw();
        return;
    }
    std::fprintf(lines_, "%s: %s\n", rows_[index].label.c_str(), text.c_str());
    std::fflush(lines_);
}

// Rewrites the whole block of bars: up to the block's first line, then each line cleared and written.
void CUpgradeReport::Redraw() {
    // Each row ends in a newline, so after a draw the cursor sits below the block; moving up
    // rows_.size() lines returns it to the first row.
    if (drawn_)
        std::fprintf(stderr, "\x1b[%zuA", rows_.size());
    drawn_ = true;
    for (const Row& row : rows_) {
        // For example, 45% with a width of 30 gives 45*30/100 = 13 '#' characters followed by 17
        // '-' characters.
        const uint32_t filled = row.percent * kBarWidth / 100;
        std::fprintf(stderr, "\r\x1b[K%-33s [%s%s] %3u%% %s\n", row.label.c_str(), std::string(filled, '#').c_str(),
                     std::string(kBarWidth - filled, '-').c_str(), row.percent, row.stage.c_str());
    }
    std::fflush(stderr);
}

void CUpgradeReport::OnConnected(size_t index) {
    std::lock_guard<std::mutex> hold(lock_);
    Line(index, "connected");
}

void CUpgradeReport::OnConnectFailed(size_t index, int32_t code) {
    std::lock_guard<std::mutex> hold(lock_);
    Line(index, "not connected: " + CodeText(code));
}

void CUpgradeReport::OnProgress(size_t index, const upgrade::UpgradeDeviceProgress& progress) {
    std::lock_guard<std::mutex> hold(lock_);
    Row& row = rows_[index];
    // Worked out before the row changes. An upload step never counts as a new stage, because it is
    // handled apart.
    const bool newStage = progress.text != row.stage && progress.step != UPGRADE_STEP_UPLOADING;
    row.percent = progress.percent;
    // A negative step carries an error code, which CodeText explains.
    if (progress.step < 0) {
        Line(index, "could not send " + TerminalText(progress.text) + ": " + CodeText(progress.step));
    } else if (progress.step == UPGRADE_STEP_UPLOADING) {
        // Lines only at each tenth of the upload; bars follow every percent.
        if (bars_) {
            row.stage = progress.text;
            Redraw();
        } else if (progress.percent >= row.linePercent + kLineStepPercent) {
            // Rounded down to its tenth. With linePercent 10 and a percent of 27, 27 is at least
            // 20, so linePercent becomes 20 and "uploading 20%" is printed. Tenths skipped by a
            // jump are not printed.
            row.linePercent = progress.percent - progress.percent % kLineStepPercent;
            Line(index, "uploading " + std::to_string(row.linePercent) + "%");
        }
    } else if (newStage && progress.text[0]) {
        Line(index, progress.text);
    }
}

void CUpgradeReport::OnFinished(size_t index, int32_t result, const upgrade::UpgradeBatchCounts&) {
    std::lock_guard<std::mutex> hold(lock_);
    // On success the bar shows 100% whatever the last progress reported.
    if (result == 0)
        rows_[index].percent = 100;
    Line(index, (result == 0 ? "upgraded: " : "failed: ") + CodeText(result));
}

#include "app/upgrade_helper.h"

#include <wx/intl.h>

#include <utility>

#include "app/app_events.h"
#include "prompt/user_prompt.h"
#include "upgrade/upgrade_batch_text.h"

namespace {

// Every device's upload and reboot take minutes: a slow gauge.
constexpr uint32_t kGaugeStep = 1;
constexpr uint32_t kGaugeIntervalMs = 3000;

// The batch's texts in the user's language, piece by piece.
std::string Translate(const char* text) {
    return wxGetTranslation(wxString::FromUTF8(text)).utf8_string();
}

wxString ProgressText(const upgrade::UpgradeBatchCounts& counts) {
    return wxString::FromUTF8(upgrade::UpgradeBatch_ProgressText(counts, Translate));
}

} // namespace

CUpgradeHelper::CUpgradeHelper(wxWindow* dialog, IUserPrompter& prompter, upgrade::UpgradeConnect connect)
    : prompter_(prompter), connect_(std::move(connect)), progress_(dialog) {
    Bind(SETROVA_EVT_UPGRADE_DEVICE_FINISHED, &CUpgradeHelper::OnDeviceFinished, this);
}

CUpgradeHelper::~CUpgradeHelper() {
    // The batch waits for its workers; events they queued to this handler die with it.
    batch_.reset();
    progress_.Close();
}

void CUpgradeHelper::Start(const std::vector<DeviceRecord>& devices, const std::string& firmwarePath,
                           std::function<void(const Upgraded&)> finished) {
    if (batch_)
        return;
    finished_ = std::move(finished);
    batch_ = std::make_unique<upgrade::CUpgradeBatch>(devices, firmwarePath, &prompter_, connect_, this);
    batch_->Start();
    const upgrade::UpgradeBatchCounts counts = batch_->Counts();
    if (counts.connected == 0) {
        // No worker would ever close a progress dialog: nothing is shown, the dialog stays as it was.
        batch_.reset();
        return;
    }
    progress_.Show(_("Firmware upgrade"), ProgressText({counts.connected, 0, 0}), kGaugeStep,
                   kGaugeIntervalMs, wxEVT_NULL, kProgressStyleStandard);
    // A worker that could not be started has finished already; its event is queued like the others.
}

void CUpgradeHelper::OnFinished(size_t, int32_t, const upgrade::UpgradeBatchCounts&) {
    wxQueueEvent(this, new wxThreadEvent(SETROVA_EVT_UPGRADE_DEVICE_FINISHED));
}

void CUpgradeHelper::OnDeviceFinished(wxThreadEvent&) {
    if (!batch_)
        return;
    // The counts as they stand, not as the event carried them: two workers' events may arrive in either
    // order, and only the batch knows when the last has ended.
    const upgrade::UpgradeBatchCounts counts = batch_->Counts();
    progress_.Update(ProgressText(counts));
    if (counts.finished < counts.connected)
        return;
    progress_.Close();
    EndRun();
}

void CUpgradeHelper::EndRun() {
    const std::vector<upgrade::UpgradeDeviceOutcome> outcomes = batch_->Outcomes();
    const std::vector<PromptMessage> summary =
        upgrade::UpgradeBatch_Summary(batch_->Devices(), outcomes, Translate);
    const bool allSucceeded = batch_->Counts().failed == 0;
    Upgraded upgraded(outcomes.size(), false);
    for (size_t i = 0; allSucceeded && i < outcomes.size(); ++i)
        upgraded[i] = outcomes[i].state == upgrade::UpgradeDeviceState::kSucceeded;
    // Every worker has reported: the batch only joins threads that are ending.
    batch_.reset();
    std::function<void(const Upgraded&)> finished = std::move(finished_);
    if (allSucceeded && finished)
        finished(upgraded);
    for (const PromptMessage& message : summary)
        prompter_.Show(message);
    if (!allSucceeded && finished)
        finished(upgraded);
}

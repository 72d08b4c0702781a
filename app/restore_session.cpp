/*
 * Runs one restore as a session that owns itself: Start builds it on the heap and hands its keeper
 * to a restore worker. The worker's finish event reaches OnFinished on the session, which closes
 * the progress, tells the result, drops the keeper, runs the follow-up and schedules its own
 * deletion.
 */
#include "app/restore_session.h"

#include <wx/app.h>
#include <wx/intl.h>

#include "app/app_events.h"
#include "app/worker_thread.h"
#include "keeper/server_keeper.h"
#include "prompt/user_prompt.h"

namespace {

const char* const kRestoreCaption = N_("Restore to default Setting");
// The restore and its reboot wait take minutes: a slow gauge.
constexpr uint32_t kGaugeStep = 1;
constexpr uint32_t kGaugeIntervalMs = 1500;

} // namespace

int CRestoreSession::running_ = 0;

void CRestoreSession::Start(wxWindow* parent, IUserPrompter& prompter, std::unique_ptr<CServerKeeper> keeper,
                            std::function<void()> whenFinished) {
    auto* session = new CRestoreSession(parent, prompter, std::move(keeper), std::move(whenFinished));
    // The worker gets the session as its event target and the keeper by reference, so both must
    // stay alive until OnFinished.
    if (!CWorkerThread::StartWorkerOrTell(new CThread_RestoreCamera(session, *session->keeper_), prompter)) {
        delete session; // no worker holds it
        return;
    }
    // Counted only once the worker runs, so the decrement in OnFinished pairs with this increment.
    ++running_;
    session->progress_.Show(_(kRestoreCaption), _("Restoring to default setting is in progress."), kGaugeStep,
                            kGaugeIntervalMs, wxEVT_NULL, kProgressStyleStandard);
}

CRestoreSession::CRestoreSession(wxWindow* parent, IUserPrompter& prompter,
                                 std::unique_ptr<CServerKeeper> keeper, std::function<void()> whenFinished)
    : prompter_(prompter), keeper_(std::move(keeper)), whenFinished_(std::move(whenFinished)),
      progress_(parent) {
    Bind(SETROVA_EVT_RESTORE_FINISHED, &CRestoreSession::OnFinished, this);
}

CRestoreSession::~CRestoreSession() = default;

void CRestoreSession::OnFinished(wxThreadEvent& event) {
    --running_;
    progress_.Close();
    // A nonzero result from the worker is a failure.
    if (event.GetInt() != 0)
        prompter_.Show(PromptError(kRestoreCaption, N_("Restore to default setting failed!")));
    else
        prompter_.Show(PromptInformation(kRestoreCaption, N_("Restore to default setting succeeded!")));
    // The keeper goes before the caller's follow-up runs.
    keeper_.reset();
    if (whenFinished_)
        whenFinished_();
    // Not deleted inside its own handler: the toolkit deletes it when the event is over.
    wxTheApp->ScheduleForDestruction(this);
}

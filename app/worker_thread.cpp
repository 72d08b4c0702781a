// The detached workers and the completion event each queues to its target window.
#include "app/worker_thread.h"

#include <utility>

#include "app/app_events.h"
#include "keeper/server_keeper.h"
#include "prompt/user_prompt.h"

// A failed Create leaves no thread, so the object is deleted here; a failed Run hands it to Delete
// instead. After kStarted the detached thread owns the object, and the caller must not touch it
// again.
CWorkerThread::StartResult CWorkerThread::StartWorker(CWorkerThread* worker) {
    if (worker->Create() != wxTHREAD_NO_ERROR) {
        delete worker; // no thread exists yet: the object is still ours
        return StartResult::kCannotCreate;
    }
    if (worker->Run() != wxTHREAD_NO_ERROR) {
        // The thread exists and waits to be started: Delete lets it end at once and free the object itself.
        worker->Delete();
        return StartResult::kCannotRun;
    }
    return StartResult::kStarted;
}

// Both failures share the caption: kCannotCreate picks the resource message and kCannotRun the run
// message, and the prompter shows it before false is returned.
bool CWorkerThread::StartWorkerOrTell(CWorkerThread* worker, IUserPrompter& prompter) {
    const StartResult started = StartWorker(worker);
    if (started == StartResult::kStarted)
        return true;
    prompter.Show(PromptError(N_("Fatal error"), started == StartResult::kCannotCreate
                                                     ? N_("Insufficient resource when create new thread!")
                                                     : N_("Cannot run thread!")));
    return false;
}

// Detached, so the object is deleted by the thread machinery once Entry returns; target_ is a raw
// pointer and must outlive the thread.
CWorkerThread::CWorkerThread(wxEvtHandler* target, wxEventType eventType)
    : wxThread(wxTHREAD_DETACHED), target_(target), eventType_(eventType) {}

// Runs on the worker thread. The event is queued, not processed, so the target's handler runs
// later on the thread that dispatches its events, and wxQueueEvent takes ownership of the
// heap-allocated event.
wxThread::ExitCode CWorkerThread::Entry() {
    const int32_t result = Work();
    auto* event = new wxThreadEvent(eventType_, wxID_ANY);
    // Work's 32-bit result travels as the event's integer; a keeper's failure code, for example,
    // reaches the handler unchanged through GetInt.
    event->SetInt(result);
    wxQueueEvent(target_, event);
    return nullptr;
}

CThread_WaitForSearchingCamera::CThread_WaitForSearchingCamera(wxEvtHandler* target, uint32_t milliseconds)
    : CWorkerThread(target, SETROVA_EVT_SEARCH_WAIT_FINISHED), milliseconds_(milliseconds) {}

// Always reports 0: only the elapsed sleep matters, and wxThread::Sleep blocks this worker, not
// the GUI thread.
int32_t CThread_WaitForSearchingCamera::Work() {
    wxThread::Sleep(milliseconds_);
    return 0;
}

CThread_RestoreCamera::CThread_RestoreCamera(wxEvtHandler* target, CServerKeeper& keeper)
    : CWorkerThread(target, SETROVA_EVT_RESTORE_FINISHED), keeper_(keeper) {}

int32_t CThread_RestoreCamera::Work() {
    return keeper_.Restore();
}

CThread_SetupCamera::CThread_SetupCamera(wxEvtHandler* target, CServerKeeper& keeper)
    : CWorkerThread(target, SETROVA_EVT_SETUP_FINISHED), keeper_(keeper) {}

int32_t CThread_SetupCamera::Work() {
    return keeper_.Apply();
}

CThread_PPPoETest::CThread_PPPoETest(wxEvtHandler* target, CServerKeeper& keeper, std::string user,
                                     std::string password)
    : CWorkerThread(target, SETROVA_EVT_PPPOE_TEST_FINISHED), keeper_(keeper), user_(std::move(user)),
      password_(std::move(password)) {}

int32_t CThread_PPPoETest::Work() {
    uint32_t success = 0;
    return keeper_.TestPppoeAccount(user_, password_, &success);
}

CThread_DoDDNSClientFunc::CThread_DoDDNSClientFunc(wxEvtHandler* target, TDDNSClientInfo request)
    : CWorkerThread(target, SETROVA_EVT_DDNS_CLIENT_FINISHED), request_(std::move(request)) {}

int32_t CThread_DoDDNSClientFunc::Work() {
    return DdnsRequest_Run(request_);
}

CThread_WirelessSiteSurvey::CThread_WirelessSiteSurvey(wxEvtHandler* target, CServerKeeper& keeper,
                                                       std::string* reply)
    : CWorkerThread(target, SETROVA_EVT_SITE_SURVEY_FINISHED), keeper_(keeper), reply_(reply) {}

int32_t CThread_WirelessSiteSurvey::Work() {
    // The creator's string is emptied before the survey writes into it; the creator may read it
    // only after the finish event arrives.
    reply_->clear();
    return keeper_.SiteSurvey(reply_);
}

CThread_ConnectTesting::CThread_ConnectTesting(wxEvtHandler* target, CServerKeeper& keeper,
                                               const TWirelessConfig& config, std::string pcAddress)
    : CWorkerThread(target, SETROVA_EVT_CONNECT_TEST_FINISHED), keeper_(keeper), config_(config),
      pcAddress_(std::move(pcAddress)) {}

int32_t CThread_ConnectTesting::Work() {
    return keeper_.TestWirelessConnection(config_, pcAddress_);
}

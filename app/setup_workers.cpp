/*
 * Starts the setup wizard's device workers and routes each one's completion back to a callback.
 * Every Start method stores its callback in a member, binds the matching completion event on the
 * target window the first time, then launches the worker. The bound handler calls whatever
 * callback the member holds when the event arrives, passing the event's integer result. The
 * progress dialog is held separately, between ShowProgress and CloseProgress.
 */
#include "app/setup_workers.h"

#include "app/app_events.h"
#include "app/worker_thread.h"
#include "prompt/user_prompt.h"

void CSetupWorkers::ShowProgress(wxWindow* owner, const wxString& title, const wxString& message, uint32_t gaugeStep,
                                 uint32_t gaugeIntervalMs) {
    // A second ShowProgress replaces the earlier holder, which is destroyed here.
    progress_ = std::make_unique<CProgressHolder>(owner);
    progress_->Show(title, message, gaugeStep, gaugeIntervalMs);
}

void CSetupWorkers::CloseProgress() { progress_.reset(); }

bool CSetupWorkers::StartApply(wxWindow* target, CServerKeeper& keeper, std::function<void(int32_t)> finished) {
    // Stored first, so the handler finds the new callback whichever call bound it.
    applyFinished_ = std::move(finished);
    // Only the first call binds, on that call's target; later calls only swap the callback, so one
    // completion never runs two handlers.
    if (!applyBound_) {
        target->Bind(SETROVA_EVT_SETUP_FINISHED, [this](wxThreadEvent& event) {
            if (applyFinished_)
                applyFinished_(event.GetInt());
        });
        applyBound_ = true;
    }
    // prompter_ goes along so that a worker that cannot be started is told to the user.
    return CWorkerThread::StartWorkerOrTell(new CThread_SetupCamera(target, keeper), prompter_);
}

bool CSetupWorkers::StartPppoeTest(wxWindow* target, CServerKeeper& keeper, const std::string& user,
                                   const std::string& password, std::function<void(int32_t)> finished) {
    pppoeTestFinished_ = std::move(finished);
    if (!pppoeTestBound_) {
        target->Bind(SETROVA_EVT_PPPOE_TEST_FINISHED, [this](wxThreadEvent& event) {
            if (pppoeTestFinished_)
                pppoeTestFinished_(event.GetInt());
        });
        pppoeTestBound_ = true;
    }
    return CWorkerThread::StartWorkerOrTell(new CThread_PPPoETest(target, keeper, user, password), prompter_);
}

// A DDNS worker that cannot be started is told with the page's own words, not as a fatal error: the user
// can simply try again.
bool CSetupWorkers::StartDdnsRequest(wxWindow* target, const TDDNSClientInfo& request,
                                     std::function<void(int32_t)> finished) {
    ddnsFinished_ = std::move(finished);
    if (!ddnsBound_) {
        target->Bind(SETROVA_EVT_DDNS_CLIENT_FINISHED, [this](wxThreadEvent& event) {
            if (ddnsFinished_)
                ddnsFinished_(event.GetInt());
        });
        ddnsBound_ = true;
    }
    // Any start result other than kStarted is answered with the page's information message and
    // false.
    if (CWorkerThread::StartWorker(new CThread_DoDDNSClientFunc(target, request)) ==
        CWorkerThread::StartResult::kStarted)
        return true;
    prompter_.Show(PromptInformation(N_("Message"), N_("Cannot handle this request now.")));
    return false;
}

// The same once-only binding as the Start methods above, shared by the wireless workers; finished
// and bound are members of this object, so the handler reads the callback that is current when the
// event arrives.
void CSetupWorkers::BindOnce(wxWindow* target, wxEventType eventType, std::function<void(int32_t)>& finished,
                             bool& bound) {
    if (bound)
        return;
    target->Bind(wxEventTypeTag<wxThreadEvent>(eventType), [&finished](wxThreadEvent& event) {
        if (finished)
            finished(event.GetInt());
    });
    bound = true;
}

// Neither wireless worker is fatal when it cannot be started: the page's own words say so and the user
// stays on the page.
bool CSetupWorkers::StartSiteSurvey(wxWindow* target, CServerKeeper& keeper, std::string* reply,
                                    std::function<void(int32_t)> finished) {
    surveyFinished_ = std::move(finished);
    BindOnce(target, SETROVA_EVT_SITE_SURVEY_FINISHED, surveyFinished_, surveyBound_);
    if (CWorkerThread::StartWorker(new CThread_WirelessSiteSurvey(target, keeper, reply)) ==
        CWorkerThread::StartResult::kStarted)
        return true;
    // The callback stays stored even when the start fails; the next call replaces it.
    prompter_.Show(PromptError(N_("Error"), N_("Site survey failed")));
    return false;
}

bool CSetupWorkers::StartWirelessTest(wxWindow* target, CServerKeeper& keeper, const TWirelessConfig& config,
                                      const std::string& pcAddress, std::function<void(int32_t)> finished) {
    wirelessTestFinished_ = std::move(finished);
    BindOnce(target, SETROVA_EVT_CONNECT_TEST_FINISHED, wirelessTestFinished_, wirelessTestBound_);
    if (CWorkerThread::StartWorker(new CThread_ConnectTesting(target, keeper, config, pcAddress)) ==
        CWorkerThread::StartResult::kStarted)
        return true;
    prompter_.Show(PromptError(N_("Error"), N_("Site survey failed")));
    return false;
}

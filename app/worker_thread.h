// The detached worker threads of the program. Each CThread_ class runs one operation off the GUI thread
// and reports by queueing its own event type to a target window, with the operation's result as the
// event's integer; the window's handler closes the progress dialog and goes on. A worker deletes itself
// when its entry returns, so the creator keeps no pointer after starting it. The target window must stay
// open until the event has arrived (the progress dialog's window disabler keeps the user from closing it).
#ifndef SETROVA_APP_WORKER_THREAD_H
#define SETROVA_APP_WORKER_THREAD_H

#include <wx/event.h>
#include <wx/thread.h>

#include <cstdint>
#include <string>

#include "keeper/device_settings.h"
#include "settings/ddns_request.h"

class CServerKeeper;
class IUserPrompter;

class CWorkerThread : public wxThread {
  public:
    // What StartWorker reports; the creator shows its own message for each failure.
    enum class StartResult { kStarted, kCannotCreate, kCannotRun };

    // Creates and runs `worker` (which must have been made with new). On a failure the worker is deleted.
    static StartResult StartWorker(CWorkerThread* worker);
    // As StartWorker; a failure is told to the user ("Fatal error") and gives false.
    static bool StartWorkerOrTell(CWorkerThread* worker, IUserPrompter& prompter);

  protected:
    // `target` receives an event of `eventType` when Work() has returned.
    CWorkerThread(wxEvtHandler* target, wxEventType eventType);

    // The operation; its result becomes the event's integer.
    virtual int32_t Work() = 0;

  private:
    ExitCode Entry() override;

    wxEvtHandler* target_;
    wxEventType eventType_;
};

// Sleeps for a duration on its own thread so that the search wait's progress dialog stays live while the
// rows keep arriving; then queues SETROVA_EVT_SEARCH_WAIT_FINISHED.
class CThread_WaitForSearchingCamera : public CWorkerThread {
  public:
    CThread_WaitForSearchingCamera(wxEvtHandler* target, uint32_t milliseconds);

  private:
    int32_t Work() override;

    uint32_t milliseconds_;
};

// Restores the keeper's device to its factory settings and waits until it is back from the reboot; then
// queues SETROVA_EVT_RESTORE_FINISHED with the result. Nothing else touches the keeper while it runs.
class CThread_RestoreCamera : public CWorkerThread {
  public:
    CThread_RestoreCamera(wxEvtHandler* target, CServerKeeper& keeper);

  private:
    int32_t Work() override;

    CServerKeeper& keeper_;
};

// Applies the settings staged on the keeper and waits through the device's reboot; then queues
// SETROVA_EVT_SETUP_FINISHED with the result. Its one message ("Switch Network") goes through the keeper's
// prompter, which carries it over to the GUI thread. Nothing else touches the keeper while it runs.
class CThread_SetupCamera : public CWorkerThread {
  public:
    CThread_SetupCamera(wxEvtHandler* target, CServerKeeper& keeper);

  private:
    int32_t Work() override;

    CServerKeeper& keeper_;
};

// Has the keeper's device try a PPPoE account, which the keeper then replaces with the device's own again;
// then queues SETROVA_EVT_PPPOE_TEST_FINISHED with the keeper's result. The account's texts were read on the
// GUI thread before the worker was made, so the worker touches no window.
class CThread_PPPoETest : public CWorkerThread {
  public:
    CThread_PPPoETest(wxEvtHandler* target, CServerKeeper& keeper, std::string user, std::string password);

  private:
    int32_t Work() override;

    CServerKeeper& keeper_;
    std::string user_;
    std::string password_;
};

// Runs the DDNS page's request (register a host name, or ask for the key again) with the maker's DDNS
// service; then queues SETROVA_EVT_DDNS_CLIENT_FINISHED with the DDNS client's result. The request was
// built on the GUI thread and is the worker's own copy.
class CThread_DoDDNSClientFunc : public CWorkerThread {
  public:
    CThread_DoDDNSClientFunc(wxEvtHandler* target, TDDNSClientInfo request);

  private:
    int32_t Work() override;

    TDDNSClientInfo request_;
};

// Asks the keeper's device for the wireless networks it sees (the site survey) and writes the reply into
// `reply`, which the creator keeps and reads only once SETROVA_EVT_SITE_SURVEY_FINISHED (with the keeper's
// result) has arrived. Nothing else touches the keeper or the reply while it runs.
class CThread_WirelessSiteSurvey : public CWorkerThread {
  public:
    CThread_WirelessSiteSurvey(wxEvtHandler* target, CServerKeeper& keeper, std::string* reply);

  private:
    int32_t Work() override;

    CServerKeeper& keeper_;
    std::string* reply_;
};

// Has the keeper's device try to join the wireless network of `config` (the test block: the PC's address
// and the chosen settings, the worker's own copies); then queues SETROVA_EVT_CONNECT_TEST_FINISHED with the
// keeper's result. Nothing else touches the keeper while it runs.
class CThread_ConnectTesting : public CWorkerThread {
  public:
    CThread_ConnectTesting(wxEvtHandler* target, CServerKeeper& keeper, const TWirelessConfig& config,
                           std::string pcAddress);

  private:
    int32_t Work() override;

    CServerKeeper& keeper_;
    TWirelessConfig config_;
    std::string pcAddress_;
};

#endif

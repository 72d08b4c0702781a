// One restore to default settings, from the start of its worker to the result the user sees: the worker
// restores the device and waits through its reboot while the progress dialog disables the other windows;
// when it has finished, the progress closes, the result is shown, the keeper is deleted and the caller's
// follow-up (the refresh of the device list) runs.
#ifndef SETROVA_APP_RESTORE_SESSION_H
#define SETROVA_APP_RESTORE_SESSION_H

#include <wx/event.h>

#include <functional>
#include <memory>

#include "app/progress_dialog.h"

class CServerKeeper;
class IUserPrompter;
class wxThreadEvent;

class CRestoreSession : public wxEvtHandler {
  public:
    // Starts the worker on `keeper` and shows the progress over `parent`. The session keeps itself (and the
    // keeper) until the worker's event has been handled, then goes. When the worker cannot be started the
    // user is told, the keeper is deleted and `whenFinished` is not called. `prompter` must outlive the
    // session.
    static void Start(wxWindow* parent, IUserPrompter& prompter, std::unique_ptr<CServerKeeper> keeper,
                      std::function<void()> whenFinished);
    // How many sessions have a worker that has not yet reported.
    static int Running() { return running_; }

  private:
    CRestoreSession(wxWindow* parent, IUserPrompter& prompter, std::unique_ptr<CServerKeeper> keeper,
                    std::function<void()> whenFinished);
    ~CRestoreSession() override;

    void OnFinished(wxThreadEvent& event);

    IUserPrompter& prompter_;
    std::unique_ptr<CServerKeeper> keeper_;
    std::function<void()> whenFinished_;
    CProgressHolder progress_;
    static int running_; // GUI thread only
};

#endif

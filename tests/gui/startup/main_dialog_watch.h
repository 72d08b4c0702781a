// The child's own eye inside the program: a timer that ticks in the main dialog's modal loop, reports when
// the dialog runs and when it lists the awaited devices (recording the rows), and closes the dialog as the
// user's close box would, at once or when the parent asks.
#ifndef SETROVA_TESTS_GUI_STARTUP_MAIN_DIALOG_WATCH_H
#define SETROVA_TESTS_GUI_STARTUP_MAIN_DIALOG_WATCH_H

#include <wx/timer.h>

#include "tests/gui/startup/app_child.h"

class CKX2App;

class CMainDialogWatch : public wxEvtHandler {
  public:
    CMainDialogWatch(CKX2App& app, const ChildPlan& plan, const ChildFiles& files, int reportFd,
                     int requestFd);
    ~CMainDialogWatch() override;

    // Starts ticking; call after the toolkit has started and before the program runs.
    void Start();

  private:
    void OnTick(wxTimerEvent& event);
    void Report(char what) const;
    bool CloseAsked() const;

    CKX2App& app_;
    const ChildPlan& plan_;
    const ChildFiles& files_;
    int reportFd_;
    int requestFd_;
    wxTimer timer_;
    bool sawDialog_ = false;
    bool shown_ = false;
    bool closing_ = false;
};

#endif

// Acting on a dialog that the code under test shows modally: the action runs once, on the GUI thread inside
// the dialog's own modal loop, as soon as a shown window with the title exists.
#ifndef SETROVA_TESTS_GUI_WINDOW_WATCH_H
#define SETROVA_TESTS_GUI_WINDOW_WATCH_H

#include <wx/string.h>
#include <wx/timer.h>

#include <functional>

class WindowWatch {
  public:
    // Looks every 50 ms; gives up after `timeoutMs`.
    WindowWatch(const wxString& title, std::function<void(wxWindow&)> action, int timeoutMs = 60000);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    bool Acted() const { return acted_; }

  private:
    void OnTimer(wxTimerEvent& event);

    wxString title_;
    std::function<void(wxWindow&)> action_;
    int ticksLeft_;
    bool acted_ = false;
    wxTimer timer_;
};

#endif

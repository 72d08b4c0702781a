/*
 * A timer looks every 50 ms for a shown top-level window with the given title and runs the action
 * once on it, giving up after the timeout.
 */
#include "tests/gui/support/window_watch.h"

#include "tests/gui/support/gui_driver.h"

namespace {
constexpr int kLookEveryMs = 50;
}

WindowWatch::WindowWatch(const wxString& title, std::function<void(wxWindow&)> action, int timeoutMs)
    : title_(title), action_(std::move(action)), ticksLeft_(timeoutMs / kLookEveryMs) {
    timer_.Bind(wxEVT_TIMER, &WindowWatch::OnTimer, this);
    timer_.Start(kLookEveryMs);
}

WindowWatch::~WindowWatch() { timer_.Stop(); }

void WindowWatch::OnTimer(wxTimerEvent&) {
    // Ticks after the action or past the budget stop the timer.
    if (acted_ || --ticksLeft_ < 0) {
        timer_.Stop();
        return;
    }
    wxWindow* window = ShownWindowTitled(title_);
    if (window == nullptr)
        return;
    // Stopped first: the action may pump events and must not be entered again.
    timer_.Stop();
    acted_ = true;
    action_(*window);
}

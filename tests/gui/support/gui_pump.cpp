/*
 * Runs the toolkit's event processing until a condition holds or a deadline passes, in the active
 * loop or in a temporary one made active for the call.
 */
#include "tests/gui/support/gui_pump.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include <chrono>
#include <memory>

bool PumpEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    // Inside a modal dialog's loop the active loop is used; otherwise a loop of the test's own.
    std::unique_ptr<wxGUIEventLoop> ownLoop;
    std::unique_ptr<wxEventLoopActivator> activator;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop) {
        ownLoop = std::make_unique<wxGUIEventLoop>();
        // The activator and the own loop are released on return, and the earlier active state
        // comes back.
        activator = std::make_unique<wxEventLoopActivator>(ownLoop.get());
        loop = ownLoop.get();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Checked before any dispatch, so a condition that is already true returns at once.
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        while (loop->Pending())
            loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        // Waits up to 10 ms, so the loop does not spin, and the timeout can be overrun by about
        // that much.
        loop->DispatchTimeout(10);
    }
}

void PumpEventsFor(int ms) {
    PumpEventsUntil([] { return false; }, ms);
}

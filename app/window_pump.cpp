/*
 * Lets the active event loop run its pending UI-category events, only on the main thread; the
 * sleep variant alternates such a pass with short sleeps until a steady-clock deadline, and on
 * other threads it just sleeps.
 */
#include "app/window_pump.h"

#include <wx/evtloop.h>
#include <wx/thread.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Short enough that a window uncovered during the wait repaints without a visible delay.
constexpr std::chrono::milliseconds kPaintStep{20};

} // namespace

void KeepWindowsPainted() {
    if (!wxIsMainThread())
        return;
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_UI);
}

void SleepKeepingWindowsPainted(uint32_t milliseconds) {
    const std::chrono::milliseconds duration{milliseconds};
    if (!wxIsMainThread()) {
        std::this_thread::sleep_for(duration);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + duration;
    for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
        KeepWindowsPainted();
        // Each step is capped at what remains, so a 45 ms wait sleeps about 20, 20, then 5 ms and
        // ends near the deadline.
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(kPaintStep, deadline - now));
    }
}

// Waiting on a condition variable for a porting-layer time-out in milliseconds (OS_INFINITE waits for ever).
// Internal to the porting layer.
#ifndef SETROVA_PORTING_TIMED_WAIT_H
#define SETROVA_PORTING_TIMED_WAIT_H

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "base/os_result.h"

namespace porting {

// True once `ready()` holds, false when the time-out passed first. The wait is measured on the steady clock,
// which libstdc++ waits on with CLOCK_MONOTONIC, so a change of the wall clock neither shortens nor stretches
// it.
template <typename Predicate>
bool WaitFor(std::condition_variable& changed, std::unique_lock<std::mutex>& hold, uint32_t milliseconds,
             Predicate ready) {
    if (milliseconds == OS_INFINITE) {
        changed.wait(hold, ready);
        return true;
    }
    return changed.wait_for(hold, std::chrono::milliseconds(milliseconds), ready);
}

} // namespace porting

#endif

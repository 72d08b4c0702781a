/*
 * Polls done every interval against a steady-clock deadline; once past it, done is asked once more
 * and that answer is returned.
 */
#include "tests/support/wait_until.h"

#include <thread>

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        std::this_thread::sleep_for(interval);
    }
    return true;
}

// Waiting in a test for something another thread or process makes happen, with a bound, instead of a fixed
// sleep before an assertion.
#ifndef SETROVA_TESTS_SUPPORT_WAIT_UNTIL_H
#define SETROVA_TESTS_SUPPORT_WAIT_UNTIL_H

#include <chrono>
#include <functional>

// Asks `done` every `interval` until it holds or `timeout` has passed; the last answer of `done`, asked once
// more at the end so that a slow last step is not lost.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval = std::chrono::milliseconds(20));

#endif

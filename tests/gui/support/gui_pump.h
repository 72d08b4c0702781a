// Running the toolkit's events from a test: what the program's event loop would do, for a bounded time.
#ifndef SETROVA_TESTS_GUI_GUI_PUMP_H
#define SETROVA_TESTS_GUI_GUI_PUMP_H

#include <functional>

// Dispatches native events, queued events and idle work until `done` returns true (checked between
// dispatches) or `timeoutMs` has passed; whether `done` became true.
bool PumpEventsUntil(const std::function<bool()>& done, int timeoutMs);
// Dispatches events for `ms` milliseconds.
void PumpEventsFor(int ms);

#endif

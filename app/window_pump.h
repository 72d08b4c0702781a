// Keeping the program's windows painted while the GUI thread waits for something that blocks it (a
// device request, a server keeper's pause or echo probe). Only repaint and layout events run: input waits
// until the wait is over, so no handler runs in the middle of the call that waits.
#ifndef SETROVA_APP_WINDOW_PUMP_H
#define SETROVA_APP_WINDOW_PUMP_H

#include <cstdint>

// Runs the pending repaint and layout events once; nothing off the GUI thread or without an event loop.
void KeepWindowsPainted();

// Waits `milliseconds`: on the GUI thread in short steps that keep the windows painted, on any other
// thread as a plain sleep.
void SleepKeepingWindowsPainted(uint32_t milliseconds);

#endif

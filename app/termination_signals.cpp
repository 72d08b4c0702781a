/*
 * Turns the first termination signal into a flag that is polled through
 * TerminationSignals_Requested, and a repeated one into the signal's default action.
 */
#include "app/termination_signals.h"

#include <signal.h>

#include <atomic>
#include <initializer_list>

namespace {

std::atomic<bool> requested{false};

void OnTerminationSignal(int signalNumber) {
    // exchange sets the flag and reports whether it was already set, in one atomic step.
    if (requested.exchange(true)) {
        // The user insists: the default action ends the program now.
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
    }
}

} // namespace

void TerminationSignals_Install() {
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signalNumber, &action, nullptr);
}

bool TerminationSignals_Requested() {
    return requested.load();
}

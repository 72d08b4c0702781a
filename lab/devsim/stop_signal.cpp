/*
 * Turns the three stop signals into a non-blocking signalfd after blocking their normal delivery.
 */
#include "lab/devsim/stop_signal.h"

#include <signal.h>
#include <sys/signalfd.h>

namespace devsim {

int OpenStopSignalDescriptor() {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    // The signals must be blocked first, or they would take their default action instead of
    // reaching the descriptor.
    if (sigprocmask(SIG_BLOCK, &stopSignals, nullptr) != 0)
        return -1;
    return signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);
}

} // namespace devsim

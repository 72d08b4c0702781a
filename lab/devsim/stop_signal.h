// SIGTERM, SIGINT and SIGHUP as a readable descriptor, so the simulators' event loops end cleanly on them.
#ifndef SETROVA_LAB_DEVSIM_STOP_SIGNAL_H
#define SETROVA_LAB_DEVSIM_STOP_SIGNAL_H

namespace devsim {

// Blocks the stop signals for the whole process and returns a descriptor that becomes readable when one
// arrives, or -1 with errno set. Call before any thread is started.
int OpenStopSignalDescriptor();

} // namespace devsim

#endif

// One thread serves every part of a simulator process (the discovery responder, the HTTP server, the
// devices' reboot clocks): each part offers a descriptor to wait on and the time of its next due work, and
// does whatever is ready in Step. The loop ends on SIGTERM, SIGINT or SIGHUP.
#ifndef SETROVA_LAB_DEVSIM_SERVE_LOOP_H
#define SETROVA_LAB_DEVSIM_SERVE_LOOP_H

#include <cstdint>
#include <vector>

namespace devsim {

class LoopPart {
  public:
    virtual ~LoopPart() = default;
    // The descriptor whose readability means work (an epoll set of the part's own sockets); -1 for none.
    virtual int WaitDescriptor() const = 0;
    // Milliseconds until the part has timed work to do; -1 when it has none.
    virtual int64_t MsUntilDue() const = 0;
    // Does what is ready without blocking. False on a fatal error, already reported on standard error.
    virtual bool Step() = 0;
};

// Serves `parts` until the stop descriptor (OpenStopSignalDescriptor) becomes readable. Returns the exit
// status: 0 after a clean stop, 1 when a part failed.
int ServeUntilStopped(int stopDescriptor, const std::vector<LoopPart*>& parts);

} // namespace devsim

#endif

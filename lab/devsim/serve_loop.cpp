#include "lab/devsim/serve_loop.h"

#include <poll.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace devsim {

int ServeUntilStopped(int stopDescriptor, const std::vector<LoopPart*>& parts) {
    std::vector<pollfd> waits(parts.size() + 1);
    for (;;) {
        waits[0] = {stopDescriptor, POLLIN, 0};
        int64_t timeoutMs = -1;
        for (size_t i = 0; i < parts.size(); ++i) {
            waits[i + 1] = {parts[i]->WaitDescriptor(), POLLIN, 0}; // poll skips a negative descriptor
            const int64_t dueMs = parts[i]->MsUntilDue();
            if (dueMs >= 0 && (timeoutMs < 0 || dueMs < timeoutMs))
                timeoutMs = dueMs;
        }
        if (poll(waits.data(), waits.size(), timeoutMs > INT_MAX ? INT_MAX : static_cast<int>(timeoutMs)) < 0 &&
            errno != EINTR) {
            std::fprintf(stderr, "setrova-devsim: poll: %s\n", std::strerror(errno));
            return 1;
        }
        if (waits[0].revents != 0)
            return 0;
        // Every part looks at its own sockets and clocks each turn; one with nothing ready returns at once.
        for (LoopPart* part : parts) {
            if (!part->Step())
                return 1;
        }
    }
}

} // namespace devsim

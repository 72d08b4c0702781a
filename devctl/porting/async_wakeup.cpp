// The reactor's wake-up on an eventfd.
#include "devctl/porting/async_wakeup.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

#include "base/os_result.h"

int32_t AsyncWakeUp_Open(int* outDescriptor) {
    if (outDescriptor == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outDescriptor = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return *outDescriptor >= 0 ? OS_OK : OS_E_SOCKET_CREATE;
}

void AsyncWakeUp_Close(int* descriptor) {
    if (descriptor != nullptr && *descriptor >= 0) {
        close(*descriptor);
        *descriptor = -1;
    }
}

void AsyncWakeUp_Post(int descriptor) {
    const uint64_t one = 1;
    // A full counter (never reached in practice) still leaves the descriptor readable, which is all a post
    // has to achieve, so a failed write needs no handling beyond retrying an interrupted one.
    while (write(descriptor, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void AsyncWakeUp_Drain(int descriptor) {
    uint64_t count = 0;
    while (read(descriptor, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

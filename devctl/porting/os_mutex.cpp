// Named mutexes as flock locks on a file named by the number in the runtime directory. The kernel drops a
// flock when the last descriptor of its open file goes away, so a holder that dies frees the mutex.
#include "devctl/porting/os_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string>

#include "base/os_result.h"
#include "base/runtime_paths.h"
#include "devctl/porting/os_time.h"

namespace {

// A timed wait retries the non-blocking lock at this pace; flock itself has no time-out.
constexpr uint32_t kPollMilliseconds = 10;

bool TryLock(int fd) {
    return flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool LockForever(int fd) {
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

struct OSMutex {
    // Each handle opens the file itself: flock locks belong to the open file, so two handles exclude each
    // other even within one process.
    int fd;
};

int32_t OSMutex_Initial(OSMutex** outMutex, uint32_t number) {
    if (outMutex == nullptr)
        return OS_E_BAD_ARGUMENT;
    std::string directory = platform::RuntimeDirectory();
    if (directory.empty())
        return OS_FAIL;
    char name[16];
    std::snprintf(name, sizeof name, "%d", static_cast<int32_t>(number));
    // Close-on-exec: a program started from here must not keep the lock alive after this process lets go.
    int fd = open((directory + "/" + name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return OS_FAIL;
    OSMutex* mutex = new (std::nothrow) OSMutex{fd};
    if (mutex == nullptr) {
        close(fd);
        return OS_E_OUT_OF_MEMORY;
    }
    *outMutex = mutex;
    return OS_OK;
}

int32_t OSMutex_Wait(OSMutex* mutex, uint32_t milliseconds) {
    if (mutex == nullptr)
        return OS_FAIL;
    if (milliseconds == OS_INFINITE)
        return LockForever(mutex->fd) ? OS_OK : OS_FAIL;
    uint32_t start = 0;
    OSTime_GetTickCount(&start);
    for (;;) {
        if (TryLock(mutex->fd))
            return OS_OK;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return OS_FAIL;
        uint32_t now = 0;
        OSTime_GetTickCount(&now);
        uint32_t elapsed = now - start;
        if (elapsed >= milliseconds)
            return OS_FAIL;
        OSSleep(std::min(kPollMilliseconds, milliseconds - elapsed));
    }
}

int32_t OSMutex_Post(OSMutex* mutex) {
    if (mutex == nullptr)
        return OS_FAIL;
    return flock(mutex->fd, LOCK_UN) == 0 ? OS_OK : OS_FAIL;
}

int32_t OSMutex_Release(OSMutex** mutex) {
    if (mutex == nullptr)
        return OS_E_BAD_ARGUMENT;
    if (*mutex != nullptr)
        close((*mutex)->fd); // also lets go of the lock if this handle still held it
    delete *mutex;
    *mutex = nullptr;
    return OS_OK;
}

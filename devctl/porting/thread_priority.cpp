// The 0..255 priority scale mapped onto classes, and the classes onto nice values.
#include "devctl/porting/thread_priority.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>

#include "base/os_result.h"
#include "devctl/porting/os_thread.h"

OSThreadPriorityClass OSThread_MapPriority(uint32_t priority) {
    uint32_t step = std::min<uint32_t>((std::min<uint32_t>(priority, 255) + 4) / 8, 30);
    if (step <= 6)
        return OS_PRIORITY_IDLE;
    if (step <= 13)
        return OS_PRIORITY_LOWEST;
    if (step == 14)
        return OS_PRIORITY_BELOW_NORMAL;
    if (step == 15)
        return OS_PRIORITY_NORMAL;
    if (step == 16)
        return OS_PRIORITY_ABOVE_NORMAL;
    if (step <= 23)
        return OS_PRIORITY_HIGHEST;
    return OS_PRIORITY_TIME_CRITICAL;
}

namespace porting {

namespace {

// Nice values per class, indexed by OSThreadPriorityClass. Linux schedules threads individually, so a
// thread's nice value is its priority within the normal scheduling class.
constexpr int kNiceOfClass[] = {19, 10, 5, 0, -5, -10, -15};

} // namespace

int32_t ApplyThreadPriority(pid_t threadId, uint32_t priority) {
    int nice = kNiceOfClass[OSThread_MapPriority(priority)];
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), nice) == 0)
        return OS_OK;
    // Without CAP_SYS_NICE the kernel refuses to lower a nice value; the thread then runs at what it
    // inherited, which callers accept as normal priority.
    if (errno == EACCES || errno == EPERM)
        return OS_OK;
    return OS_FAIL;
}

} // namespace porting

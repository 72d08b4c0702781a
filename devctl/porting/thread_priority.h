// How a priority class of the 0..255 scale is applied to a Linux thread. Internal to the porting layer.
#ifndef SETROVA_PORTING_THREAD_PRIORITY_H
#define SETROVA_PORTING_THREAD_PRIORITY_H

#include <sys/types.h>

#include <cstdint>

namespace porting {

// Sets the nice value of the thread `threadId` for `priority` (0..255). Raising a thread above normal needs
// CAP_SYS_NICE; without it the refusal is not an error and the thread keeps what it had. 0 or -1.
int32_t ApplyThreadPriority(pid_t threadId, uint32_t priority);

} // namespace porting

#endif

/*
 * Raises the soft open-file limit to `needed` and lifts the hard limit as well when it is lower;
 * it returns true at once when the soft limit is already enough.
 */
#include "lab/devsim/descriptor_limit.h"

#include <sys/resource.h>

namespace devsim {

bool RaiseDescriptorLimit(size_t needed) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    if (limit.rlim_cur >= needed)
        return true;
    limit.rlim_cur = needed;
    if (limit.rlim_max < needed)
        limit.rlim_max = needed;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

} // namespace devsim

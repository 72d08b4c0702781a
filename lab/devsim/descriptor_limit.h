// The simulators hold a socket per device and per connection: more than the default descriptor limit.
#ifndef SETROVA_LAB_DEVSIM_DESCRIPTOR_LIMIT_H
#define SETROVA_LAB_DEVSIM_DESCRIPTOR_LIMIT_H

#include <cstddef>

namespace devsim {

// Raises this process's open-file limit to at least `needed` (root may raise the hard limit too).
bool RaiseDescriptorLimit(size_t needed);

} // namespace devsim

#endif

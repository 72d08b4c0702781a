// The kernel's ARPHRD link types in the numbering of network_adapters.h. Internal to the platform library.
#ifndef SETROVA_PLATFORM_INTERFACE_TYPE_H
#define SETROVA_PLATFORM_INTERFACE_TYPE_H

#include <cstdint>

namespace platform {

// PLATFORM_IFTYPE_* for an ARPHRD_* value; PLATFORM_IFTYPE_OTHER for every type without its own number.
uint32_t InterfaceTypeFromArphrd(unsigned int arphrdType);

} // namespace platform

#endif

// ARPHRD link types to the interface-type numbers the rest of the program uses.
#include "platform/interface_type.h"

#include <net/if_arp.h>

#include "platform/network_adapters.h"

namespace platform {

uint32_t InterfaceTypeFromArphrd(unsigned int arphrdType) {
    switch (arphrdType) {
    case ARPHRD_ETHER:
        return PLATFORM_IFTYPE_ETHERNET;
    case ARPHRD_IEEE802_TR:
        return PLATFORM_IFTYPE_TOKEN_RING;
    case ARPHRD_FDDI:
        return PLATFORM_IFTYPE_FDDI;
    case ARPHRD_PPP:
        return PLATFORM_IFTYPE_PPP;
    case ARPHRD_LOOPBACK:
        return PLATFORM_IFTYPE_LOOPBACK;
    case ARPHRD_SLIP:
    case ARPHRD_CSLIP:
        return PLATFORM_IFTYPE_SLIP;
    default:
        return PLATFORM_IFTYPE_OTHER;
    }
}

} // namespace platform

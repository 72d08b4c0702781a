// Texts of the platform's result codes.
#include "platform/platform_result.h"
#include "base/os_result.h"

const char* PlatformResult_Text(int32_t code) {
    switch (code) {
    case OS_OK:
        return "success";
    case PLATFORM_E_NOT_PERMITTED:
        // The text names both capabilities because the same code stands for a missing
        // CAP_NET_ADMIN and for a packet socket's missing CAP_NET_RAW.
        return "not permitted: the program needs CAP_NET_ADMIN (CAP_NET_RAW for ARP probes)";
    case PLATFORM_E_NO_DEVICE:
        return "no such interface";
    case PLATFORM_E_EXISTS:
        return "already present";
    case PLATFORM_E_NOT_FOUND:
        return "not present";
    case PLATFORM_E_REFUSED:
        return "refused by the kernel";
    case PLATFORM_E_NETLINK:
        return "rtnetlink unreachable";
    case PLATFORM_E_UNSUPPORTED:
        return "the interface has no Ethernet-style link layer";
    case PLATFORM_E_TOO_MANY:
        return "more entries than room was made for";
    case PLATFORM_E_STATE_STORE:
        return "the state store could not be read or written";
    case PLATFORM_E_URL_REFUSED:
        return "not an http or https address";
    case PLATFORM_E_NO_BROWSER:
        return "no web browser could be started";
    // Every value the cases miss, such as a code of another range, still gets a string, so the
    // caller never receives NULL.
    default:
        // The generic codes (bad argument, out of memory) are the porting layer's to name.
        return OS_RESULT_RANGE(code) == OS_GENERIC_RANGE ? OSResult_Text(code) : "unknown result";
    }
}

// Texts of the helper's result codes.
#include "netadmin/netadmin_result.h"

#include "base/os_result.h"
#include "platform/platform_result.h"

// Each code of the netadmin header, and OS_OK for 0, gets its own fixed text; any other code goes
// to the platform's text function, so a status from a request that ran still reads right.
const char* NetadminResult_Text(int32_t code) {
    switch (code) {
    case OS_OK:
        return "success";
    case NETADMIN_E_NOT_LINK_LOCAL:
        return "refused: not a link-local alias (169.254.0.0/16)";
    case NETADMIN_E_NOT_OWN_ALIAS:
        return "refused: the address does not carry the program's label";
    case NETADMIN_E_OTHER_NEIGHBOUR:
        return "refused: not the neighbour entry of link-local access";
    case NETADMIN_E_OTHER_ROUTE:
        return "refused: not the host route of link-local access";
    case NETADMIN_E_PROBE_REFUSED:
        return "refused: not an ARP probe from the interface's own address";
    case NETADMIN_E_ECHO_REFUSED:
        return "refused: not an echo request to one host";
    case NETADMIN_E_UNKNOWN_REQUEST:
        return "refused: unknown request";
    case NETADMIN_E_MALFORMED:
        return "refused: malformed request";
    case NETADMIN_E_TOO_LARGE:
        return "refused: request too large";
    case NETADMIN_E_HELPER_UNAVAILABLE:
        return "the network helper is not available";
    default:
        // The requests that ran carry the platform's own codes back.
        return PlatformResult_Text(code);
    }
}

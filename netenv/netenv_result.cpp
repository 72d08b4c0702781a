// Texts of the network environment's result codes.
#include "netenv/netenv_result.h"

// Each code maps to a fixed string literal, so the returned pointer stays valid for the whole run
// and must not be freed. The case values must stay distinct, since a switch rejects duplicate
// labels at compile time; a new code needs a value no other code uses.
extern "C" const char* NetenvResult_Text(int32_t code) {
    switch (code) {
    case NETENV_OK:
        return "success";
    case NETENV_FAIL:
        return "failed";
    case NETENV_E_NO_OUTPUT:
        return "an output pointer is missing";
    case NETENV_E_NO_ADDRESS:
        return "an address argument is empty or 0.0.0.0";
    case NETENV_E_OUT_OF_MEMORY:
        return "out of memory";
    case NETENV_E_SOCKET_LIBRARY:
        return "the socket library could not be started";
    case NETENV_E_NO_ADAPTER:
        return "no network adapter";
    case NETENV_E_NO_ADAPTER_LIST:
        return "the adapter list could not be read";
    case NETUTILITY_E_NOT_RESOLVED:
        return "none of the well-known web hosts could be resolved";
    case NETUTILITY_E_NO_ICMP_SOCKET:
        return "no ICMP socket could be opened";
    case NETUTILITY_E_SOCKET_OPTIONS:
        return "the ICMP socket's time-outs could not be set";
    case NETUTILITY_E_BAD_ARGUMENT:
        return "bad argument";
    case NETUTILITY_E_ECHO_ENDED:
        return "the echo exchange ended (silence or error)";
    case NETUTILITY_E_ECHO_TIMEOUT:
        return "the echo probe's time-out passed";
    // Any code not listed falls here, including positive values and codes of other modules.
    default:
        return "unknown result";
    }
}

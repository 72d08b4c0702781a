// Texts of the porting layer's result codes.
#include "base/os_result.h"

// Maps a code to a string literal by its exact value, so the pointer lasts for the whole process
// and is never freed. Only the generic and porting-layer codes are known here; a code from another
// library's range, such as 0x8008xxxx, falls to the default text, so a caller that wants that
// library's own text must first route the code by OS_RESULT_RANGE.
const char* OSResult_Text(int32_t code) {
    switch (code) {
    case OS_OK:
        return "success";
    case OS_FAIL:
        return "failed";
    case OS_E_WRONG_HANDLE:
        return "wrong handle";
    case OS_E_OUT_OF_MEMORY:
        return "out of memory";
    case OS_E_BAD_ARGUMENT:
        return "bad argument";
    case OS_E_UNSUPPORTED_VERSION:
        return "unsupported interface version";
    // Listed even though it never ends an operation, so a trace of an internal step still reads
    // plainly.
    case OS_SOCKET_WOULD_BLOCK:
        return "socket would block";
    case OS_E_TIMEOUT:
        return "time-out";
    // Worded by the status alone, as the header knows this code only by how the device-control
    // library reports it.
    case OS_E_STATUS_206:
        return "status 206";
    case OS_E_SEND_RECV_TIMEOUT:
        return "send or receive timed out";
    case OS_E_SOCKET_INVALID:
        return "socket no longer valid";
    case OS_E_PEER_CLOSED:
        return "peer closed the connection";
    case OS_E_SEND_RECV:
        return "send or receive failed";
    case OS_E_SOCKET_CREATE:
        return "socket could not be created";
    case OS_E_CONNECT:
        return "connect failed";
    case OS_E_ACCEPT_RECVFROM:
        return "accept or receive-from failed";
    case OS_E_SENDTO:
        return "send-to failed";
    case OS_E_BIND_LISTEN:
        return "bind or listen failed";
    case OS_E_SERVICE_CREATE:
        return "the socket service could not be created";
    case OS_E_TLS_LOAD:
        return "the TLS library could not be loaded";
    case OS_E_TLS_CONTEXT:
        return "the TLS library gave no client context";
    case OS_E_SHUTTING_DOWN:
        return "the socket service is shutting down";
    case OS_E_CONNECT_LATER:
        return "connect failed later (the socket reported an error)";
    case OS_E_UNRESOLVED:
        return "host name could not be resolved";
    case OS_E_DNS_FORMAT:
        return "the DNS server reported a format error";
    default:
        return "unknown result code";
    }
}

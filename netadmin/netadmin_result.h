/* Result codes of the network-administration helper and its clients. 0 is success. A request that the
 * checks let through carries the platform's (or the echo probe's) own result back unchanged; these codes
 * say why a request was refused before anything was changed, or why the helper could not be reached. */
#ifndef SETROVA_NETADMIN_RESULT_H
#define SETROVA_NETADMIN_RESULT_H

#include <stdint.h>

#define NETADMIN_E_NOT_LINK_LOCAL                                                                            \
    ((int32_t)0x800A0001)                              /* the alias is not in 169.254.0.0/16 with mask /16,  \
                                                          or is the network or broadcast address */
#define NETADMIN_E_NOT_OWN_ALIAS ((int32_t)0x800A0002) /* the kernel's address lacks the program's label */
#define NETADMIN_E_OTHER_NEIGHBOUR                                                                           \
    ((int32_t)0x800A0003)                            /* not 169.254.0.0 -> ff:ff:ff:ff:ff:ff on a            \
                                                        non-loopback interface */
#define NETADMIN_E_OTHER_ROUTE ((int32_t)0x800A0004) /* not 192.168.0.99/32 via 169.254.0.0 */
#define NETADMIN_E_PROBE_REFUSED                                                                             \
    ((int32_t)0x800A0005) /* an ARP probe from an address the interface does                                 \
                             not hold, or one that waits too long */
#define NETADMIN_E_ECHO_REFUSED                                                                              \
    ((int32_t)0x800A0006)                                /* an echo to a broadcast, multicast or zero        \
                                                            address, a bad mode, or too long a time-out */
#define NETADMIN_E_UNKNOWN_REQUEST ((int32_t)0x800A0007) /* a request type the helper does not serve */
#define NETADMIN_E_MALFORMED                                                                                 \
    ((int32_t)0x800A0008) /* a frame of the wrong size for a request; the                                    \
                             helper ends the connection */
#define NETADMIN_E_TOO_LARGE                                                                                 \
    ((int32_t)0x800A0009) /* a frame over the size limit; the helper ends the                                \
                             connection */
#define NETADMIN_E_HELPER_UNAVAILABLE                                                                        \
    ((int32_t)0x800A000A) /* the helper could not be started, or its                                         \
                             connection ended */

#ifdef __cplusplus
extern "C" {
#endif

/* Short English text for a code of this header, for traces and the CLI; other codes go to the library
 * that owns them (the platform's, the echo probe's). Never NULL. */
const char* NetadminResult_Text(int32_t code);

#ifdef __cplusplus
}
#endif

#endif

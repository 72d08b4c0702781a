/* Result codes of the platform's network tables, changes, probes and state store. 0 is success; the generic
 * codes of base/os_result.h (bad argument, out of memory) are shared. */
#ifndef SETROVA_PLATFORM_RESULT_H
#define SETROVA_PLATFORM_RESULT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PLATFORM_E_NOT_PERMITTED ((int32_t)0x80003101) /* the kernel refused: CAP_NET_ADMIN (or CAP_NET_RAW
                                                          for a packet socket) is missing */
#define PLATFORM_E_NO_DEVICE ((int32_t)0x80003102)     /* no interface with that index */
#define PLATFORM_E_EXISTS ((int32_t)0x80003103)        /* the address, entry or route is already there */
#define PLATFORM_E_NOT_FOUND ((int32_t)0x80003104)     /* nothing to delete */
#define PLATFORM_E_REFUSED ((int32_t)0x80003105)       /* the kernel refused it for another reason */
#define PLATFORM_E_NETLINK ((int32_t)0x80003106)       /* rtnetlink could not be reached, or a table of it
                                                          could not be read */
#define PLATFORM_E_UNSUPPORTED ((int32_t)0x80003107)   /* the interface has no Ethernet-style link layer */
#define PLATFORM_E_TOO_MANY ((int32_t)0x80003108)      /* more entries than the caller made room for */
#define PLATFORM_E_STATE_STORE ((int32_t)0x80003109)   /* the state store could not be read or written */
#define PLATFORM_E_URL_REFUSED ((int32_t)0x8000310A)  /* not an http:// or https:// address, or a control
                                                          character in it */
#define PLATFORM_E_NO_BROWSER ((int32_t)0x8000310B)    /* neither xdg-open nor $BROWSER could be started */

/* Short English text for a code of this header (or a generic one), for traces and the CLI. Never NULL. */
const char* PlatformResult_Text(int32_t code);

#ifdef __cplusplus
}
#endif

#endif

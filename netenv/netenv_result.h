/* Result codes of the network environment detector and its NetUtility_ helpers. 0 is success and -1 a
 * simple failure; every other failure carries one of these codes. */
#ifndef SETROVA_NETENV_RESULT_H
#define SETROVA_NETENV_RESULT_H

#include <stdint.h>

#define NETENV_OK 0
#define NETENV_FAIL (-1)

#define NETENV_E_NO_OUTPUT ((int32_t)0x80003001)  /* an output pointer is missing */
#define NETENV_E_NO_ADDRESS ((int32_t)0x80003004) /* an address argument is empty or "0.0.0.0" */
#define NETENV_E_OUT_OF_MEMORY ((int32_t)0x80003005)
#define NETENV_E_SOCKET_LIBRARY ((int32_t)0x80003006) /* the socket library could not be started */
#define NETENV_E_NO_ADAPTER ((int32_t)0x80003008)
#define NETENV_E_NO_ADAPTER_LIST ((int32_t)0x8000300a) /* the adapter list could not be read */

/* NetUtility_ConnectToInternet: none of the well-known web hosts could be resolved. */
#define NETUTILITY_E_NOT_RESOLVED ((int32_t)0x80010001)

/* The echo probe (NetUtility_EchoProbe). */
#define NETUTILITY_E_NO_ICMP_SOCKET ((int32_t)0x80000001) /* neither a raw nor a ping socket opened */
#define NETUTILITY_E_SOCKET_OPTIONS ((int32_t)0x80000002) /* the socket's time-outs could not be set */
#define NETUTILITY_E_BAD_ARGUMENT ((int32_t)0x80000003)   /* no target, or not a dotted address */
#define NETUTILITY_E_ECHO_ENDED ((int32_t)0x80000004)     /* mode 1 saw silence, or an error ended it */
#define NETUTILITY_E_ECHO_TIMEOUT ((int32_t)0x80000005)   /* the probe's time-out passed */

#ifdef __cplusplus
extern "C" {
#endif

/* Short English text for one of the codes above, for traces and the CLI. Never NULL. */
const char* NetenvResult_Text(int32_t code);

#ifdef __cplusplus
}
#endif

#endif

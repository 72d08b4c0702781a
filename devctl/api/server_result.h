/* The device-control library's public result codes. Codes of the inner layers (0x8008xxxx parameter layer,
 * 0x8007xxxx device HTTP client and porting layer, 0x8006xxxx legacy library, 0x8004020x legacy transport)
 * pass through unchanged unless ServerResult_Map turns them into one of these. */
#ifndef SETROVA_SERVER_RESULT_H
#define SETROVA_SERVER_RESULT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SERVER_OK 0
#define SERVER_E_WRONG_HANDLE ((int32_t)0x80000001)
#define SERVER_E_OUT_OF_MEMORY ((int32_t)0x80000002)
#define SERVER_E_BAD_ARGUMENT ((int32_t)0x80000003)
#define SERVER_E_VERSION ((int32_t)0x80000005)
#define SERVER_E_NO_MANAGER_SLOT ((int32_t)0x80090000)
#define SERVER_E_NO_PARAMETER_API ((int32_t)0x80090001)
#define SERVER_E_NO_LEGACY_API ((int32_t)0x80090002)
#define SERVER_E_NOT_CONNECTED ((int32_t)0x80090003)
#define SERVER_E_LEGACY_UNKNOWN_NAME ((int32_t)0x80090005)
#define SERVER_E_PARAM_NOT_FOUND ((int32_t)0x80090006)
#define SERVER_E_CHANGES_PENDING ((int32_t)0x80090007)
#define SERVER_E_TIMEOUT ((int32_t)0x80090008)
#define SERVER_E_AUTH_REFUSED ((int32_t)0x80090009)
#define SERVER_E_CONNECT_FAILED ((int32_t)0x8009000A)
#define SERVER_E_CGI_MISSING ((int32_t)0x8009000B)
#define SERVER_E_NOT_THIS_FAMILY ((int32_t)0x8009000C)
#define SERVER_E_LEGACY_202 ((int32_t)0x8009000E)
#define SERVER_E_LEGACY_203_204 ((int32_t)0x8009000F)
#define SERVER_E_LEGACY_205 ((int32_t)0x80090011)
#define SERVER_E_LEGACY_206 ((int32_t)0x80090012)
#define SERVER_E_NO_INTERFACE ((int32_t)0x80090013)
#define SERVER_E_TOO_MANY_REQUESTS ((int32_t)0x80090014)
#define SERVER_MORE_DATA ((int32_t)0x90000) /* the reply was larger than the buffer; not a failure */

/* Whether a code is one of this library's own SERVER_E_ codes (0x800900xx) rather than an inner layer's. */
#define SERVER_RESULT_IS_OWN(code) (((uint32_t)(code)&0xFFFFFF00u) == 0x80090000u)

/* The one mapping every public function passes inner results through. */
int32_t ServerResult_Map(int32_t innerResult);
/* Short English text for any code the library returns, for traces and the CLI. Never NULL. */
const char* ServerResult_Text(int32_t code);

#ifdef __cplusplus
}
#endif

#endif

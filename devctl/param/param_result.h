/* Result codes of the parameter-API library (the inner library behind the family-0 adapter table). Besides
 * these, its functions pass on the generic codes (0x80000001 wrong handle, 0x80000002 out of memory,
 * 0x80000003 bad argument, 0x80000005 unsupported version) and the device HTTP client's 0x8007xxxx codes. */
#ifndef SETROVA_PARAM_RESULT_H
#define SETROVA_PARAM_RESULT_H

#include <stdint.h>

#define PARAM_RESULT_RANGE 0x80080000u /* OS_RESULT_RANGE of every PARAM_E_ code */

#define PARAM_OK 0
#define PARAM_E_NO_MANAGER_SLOT ((int32_t)0x80080000)   /* the inner controller has no free manager slot */
#define PARAM_E_TOO_MANY_REQUESTS ((int32_t)0x80080001) /* all 10 request slots of the manager are busy */
#define PARAM_E_MODEL_NAME_CUT ((int32_t)0x80080002) /* the model name was cut to fit the caller's buffer */
#define PARAM_E_NOT_PARAMETER_API                                                                            \
    ((int32_t)0x80080005)                           /* no "capability" in the reply, or an empty reply       \
                                                     */
#define PARAM_E_BAD_NAME ((int32_t)0x80080010)      /* empty, or begins or ends with "." or "_" */
#define PARAM_E_NOT_LOADED ((int32_t)0x80080011)    /* no probe or load has filled the store yet */
#define PARAM_E_NOT_FOUND ((int32_t)0x80080012)     /* the store holds no such parameter */
#define PARAM_E_VALUE_CUT ((int32_t)0x80080013)     /* the value was cut to fit the caller's buffer */
#define PARAM_E_NAME_TOO_LONG ((int32_t)0x80080014) /* the full name is over 128 characters */
#define PARAM_E_URL_TOO_LONG ((int32_t)0x80080020)  /* a command URL over 2048 characters */
#define PARAM_MORE_DATA ((int32_t)0x80020)          /* the reply filled the caller's buffer; not a failure */

#ifdef __cplusplus
extern "C" {
#endif

/* Short English text for a parameter-layer code, for traces and the CLI. Never NULL. */
const char* ParamResult_Text(int32_t code);

#ifdef __cplusplus
}
#endif

#endif

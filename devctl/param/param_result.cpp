/*
 * Maps each result code of the parameter layer to a short fixed text. Codes without a case fall to
 * the default text, including the generic codes and the HTTP client's codes that the library
 * passes on.
 */
#include "devctl/param/param_result.h"

const char* ParamResult_Text(int32_t code) {
    switch (code) {
    case PARAM_OK:
        return "success";
    case PARAM_E_NO_MANAGER_SLOT:
        return "no free parameter manager slot";
    case PARAM_E_TOO_MANY_REQUESTS:
        return "all request slots of the manager are busy";
    case PARAM_E_MODEL_NAME_CUT:
        return "model name cut to fit the buffer";
    case PARAM_E_NOT_PARAMETER_API:
        return "not a parameter-API device";
    case PARAM_E_BAD_NAME:
        return "parameter name begins or ends with '.' or '_'";
    case PARAM_E_NOT_LOADED:
        return "parameter store not loaded";
    case PARAM_E_NOT_FOUND:
        return "parameter not found";
    case PARAM_E_VALUE_CUT:
        return "value cut to fit the buffer";
    case PARAM_E_NAME_TOO_LONG:
        return "parameter name over 128 characters";
    case PARAM_E_URL_TOO_LONG:
        return "command URL over 2048 characters";
    // This code lies outside the 0x8008 range of the other cases. It is listed here because it is
    // reported without being a failure.
    case PARAM_MORE_DATA:
        return "reply larger than the buffer";
    default:
        return "unknown parameter-layer code";
    }
}

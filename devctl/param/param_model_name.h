/* The model name of a parameter-API device, taken from its firmware version (MODEL-BRAND-RELEASE gives
 * MODEL-BRAND). */
#ifndef SETROVA_PARAM_MODEL_NAME_H
#define SETROVA_PARAM_MODEL_NAME_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PARAM_FIRMWARE_VERSION_MAX 1023 /* characters of the version that are read */

/* Looks up the first value whose name ends in "firmwareversion" (system_info_firmwareversion) in the store
 * text and writes the text before its second "-" into modelName, or the whole version when it has fewer
 * than two. A missing or empty version, or one beginning with "N/A", leaves modelName unchanged (0).
 * 0x80080002 when the name had to be cut to fit modelNameSize. */
int32_t ParamModelName_FromStore(const char* text, size_t length, char* modelName, uint32_t modelNameSize);

#ifdef __cplusplus
}
#endif

#endif

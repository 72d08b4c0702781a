/* The model family of a legacy device, decided from the model name it reports at connect. */
#ifndef SETROVA_MODEL_FAMILY_H
#define SETROVA_MODEL_FAMILY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Rewrites an old model name to its successor's in place (the product's legacy rules), then decides: a
 * second-generation prefix gives 2; otherwise the third character gives "7" 1, "6" 2, "3" 3, "2" 4, and
 * anything else -1 (SERVER_FAMILY_UNKNOWN_LEGACY). `modelName` is NUL-terminated inside `size` bytes. */
int32_t ServerFamily_FromModelName(char* modelName, uint32_t size);

#ifdef __cplusplus
}
#endif

#endif

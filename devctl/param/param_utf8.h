/* UTF-8 measured in UTF-16 units, which is how the parameter layer reports a value's length. */
#ifndef SETROVA_PARAM_UTF8_H
#define SETROVA_PARAM_UTF8_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The length in bytes of the character that starts at text (remaining > 0 bytes left) and, in *outUnits,
 * its length in UTF-16 units: 2 for a character beyond the basic plane, else 1. A byte that starts no valid
 * sequence counts as one byte and one unit, as its replacement character would. */
size_t ParamUtf8_Character(const unsigned char* text, size_t remaining, uint32_t* outUnits);

#ifdef __cplusplus
}
#endif

#endif

/* Percent escaping of a value placed in a device URL (the pending query, and values put into command URLs
 * such as the root password): ASCII letters, digits, "-", "." and "_" pass, a byte of 0x80 or above passes,
 * and every other byte becomes "%" and two lower-case hexadecimal digits (a space is sent as %20). */
#ifndef SETROVA_PARAM_ESCAPE_H
#define SETROVA_PARAM_ESCAPE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PARAM_ESCAPE_INPUT_MAX 2048 /* bytes of one value */

/* Writes the escaped value, NUL-terminated, into out and its length into *outLength (may be NULL).
 * 0x80000003 for a value over 2048 bytes or an out buffer too small; out then holds "". */
int32_t ParamEscape_Value(const char* value, char* out, size_t outSize, size_t* outLength);

#ifdef __cplusplus
}
#endif

#endif

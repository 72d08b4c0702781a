/* Small records that must survive a crash of the program (the alias addresses it added, its firewall
 * registration). A store is one file below the state directory (runtime_paths.h), named by one or two
 * path words ("Camera/Pellaret"); it holds name = value texts. Every change rewrites the whole file through
 * a temporary file and a rename, so a reader (or the next run after a crash) sees the old content or the
 * new, never a torn one.
 *
 * Results: 0; PLATFORM_E_NOT_FOUND for a name the store lacks; PLATFORM_E_STATE_STORE when the directory or
 * the file cannot be read or written; OS_E_BAD_ARGUMENT for a missing text, a store name that is not one or
 * two plain words, or a value that does not fit `size`. */
#ifndef SETROVA_PLATFORM_STATE_STORE_H
#define SETROVA_PLATFORM_STATE_STORE_H

#include <stdint.h>

#include "platform/platform_result.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Copies the value of `name` into value[size] (NUL-terminated). */
int32_t Platform_StateRead(const char* store, const char* name, char* value, uint32_t size);
/* Sets `name` to `value`, adding it when new. */
int32_t Platform_StateWrite(const char* store, const char* name, const char* value);
/* Removes `name`; PLATFORM_E_NOT_FOUND when it was not there. */
int32_t Platform_StateDelete(const char* store, const char* name);

#ifdef __cplusplus
}
#endif

#endif

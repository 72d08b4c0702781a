/* Parameter names: lower-case words joined by "_" (system_hostname, server_i0_ftp_port). A manager may hold a
 * current group prefix; the full name is then prefix + "_" + name. */
#ifndef SETROVA_PARAM_NAME_H
#define SETROVA_PARAM_NAME_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PARAM_NAME_MAX 128 /* characters of a full name, and of a group prefix */
#define PARAM_NAME_SIZE (PARAM_NAME_MAX + 1)

/* Composes the full name into fullName (PARAM_NAME_SIZE bytes). groupPrefix NULL or "" means none.
 * 0x80080010 when the name is empty or begins or ends with "." or "_", 0x80080014 when the full name (or the
 * prefix alone) is over 128 characters, 0x80000003 for missing arguments. */
int32_t ParamName_Compose(const char* groupPrefix, const char* name, char* fullName, size_t fullNameSize);

#ifdef __cplusplus
}
#endif

#endif

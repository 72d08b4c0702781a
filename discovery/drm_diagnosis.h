/* Why DRMControl_Create failed, in words a user can act on. The module itself reports only -1 (as its
 * callers expect); front ends that can show more call this afterwards. */
#ifndef SETROVA_DRM_DIAGNOSIS_H
#define SETROVA_DRM_DIAGNOSIS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the most likely reason why a module on localPort could not be created into out (always
 * NUL-terminated): the adapter list cannot be read, too many local addresses, a port below the
 * unprivileged range without CAP_NET_BIND_SERVICE, or a socket that could not be bound. */
void DRMDiagnosis_CreateFailure(uint16_t localPort, char* out, size_t size);

#ifdef __cplusplus
}
#endif

#endif

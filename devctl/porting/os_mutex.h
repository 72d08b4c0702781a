/* A mutex shared between processes, named by a number. Processes that open the same number exclude each
 * other; the lock is released by the system when its holder dies. */
#ifndef SETROVA_OS_MUTEX_H
#define SETROVA_OS_MUTEX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OSMutex OSMutex;

/* Opens (creating if needed) the mutex named by `number` in decimal. Free with OSMutex_Release. */
int32_t OSMutex_Initial(OSMutex** outMutex, uint32_t number);
/* 0 once owned, -1 when the wait ran out or failed; OS_INFINITE waits for ever. Recursive within one
 * handle is not supported: a handle owns the mutex at most once. */
int32_t OSMutex_Wait(OSMutex* mutex, uint32_t milliseconds);
int32_t OSMutex_Post(OSMutex* mutex);
int32_t OSMutex_Release(OSMutex** mutex);

#ifdef __cplusplus
}
#endif

#endif

/* Locks, counting semaphores and auto-reset events. Each object is created into an out pointer by its
 * _Initial call and destroyed by its _Release call, which clears the caller's pointer. */
#ifndef SETROVA_OS_SYNC_H
#define SETROVA_OS_SYNC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A recursive critical section: the owning thread may enter it again. */
typedef struct OSCriticalSection OSCriticalSection;
int32_t OSCriticalSection_Initial(OSCriticalSection** outSection);
int32_t OSCriticalSection_Release(OSCriticalSection** section);
int32_t OSCriticalSection_Enter(OSCriticalSection* section);
int32_t OSCriticalSection_Leave(OSCriticalSection* section);

/* A counting semaphore; Post beyond the maximum count fails with -1. */
typedef struct OSSemaphore OSSemaphore;
int32_t OSSemaphore_Initial(OSSemaphore** outSemaphore, uint32_t initialCount, uint32_t maximumCount);
/* 0 when a count was taken, -1 on time-out or error; OS_INFINITE waits for ever. */
int32_t OSSemaphore_Wait(OSSemaphore* semaphore, uint32_t milliseconds);
int32_t OSSemaphore_Post(OSSemaphore* semaphore);
int32_t OSSemaphore_Release(OSSemaphore** semaphore);

/* An auto-reset event: one successful wait consumes the signal. */
typedef struct OSEvent OSEvent;
int32_t OSEvent_Initial(OSEvent** outEvent, int initiallySet);
int32_t OSEvent_Set(OSEvent* event);
int32_t OSEvent_Reset(OSEvent* event);
/* 0 when signalled, -1 otherwise; OS_INFINITE waits for ever. */
int32_t OSEvent_Wait(OSEvent* event, uint32_t milliseconds);
int32_t OSEvent_Release(OSEvent** event);

#ifdef __cplusplus
}
#endif

#endif

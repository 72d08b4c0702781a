/* Threads with a priority on a 0 to 255 scale. A thread record is made by OSThread_Initial (nothing runs
 * yet), started by OSThread_Start and freed by OSThread_Release, which stops the thread first and clears the
 * caller's pointer. */
#ifndef SETROVA_OS_THREAD_H
#define SETROVA_OS_THREAD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t (*OSThreadEntry)(void* argument);

typedef struct OSThreadSettings {
    uint32_t stackSize; /* bytes; 0 takes the system default */
    void* argument;
    uint32_t priority; /* 0 to 255; above 255 is stored as 255 */
    OSThreadEntry entry;
} OSThreadSettings;

typedef struct OSThread OSThread;

/* The operating-system priority classes that the 0..255 scale maps to. */
typedef enum OSThreadPriorityClass {
    OS_PRIORITY_IDLE = 0,
    OS_PRIORITY_LOWEST,
    OS_PRIORITY_BELOW_NORMAL,
    OS_PRIORITY_NORMAL,
    OS_PRIORITY_ABOVE_NORMAL,
    OS_PRIORITY_HIGHEST,
    OS_PRIORITY_TIME_CRITICAL
} OSThreadPriorityClass;

/* a = min((priority + 4) / 8, 30): 0-6 idle, 7-13 lowest, 14 below normal, 15 normal, 16 above normal,
 * 17-23 highest, 24-30 time-critical. */
OSThreadPriorityClass OSThread_MapPriority(uint32_t priority);

int32_t OSThread_Initial(OSThread** outThread, const OSThreadSettings* settings);
/* -1 if already started or if the thread cannot be created. */
int32_t OSThread_Start(OSThread* thread);
int32_t OSThread_SetPriority(OSThread* thread, uint32_t priority);
/* 0 once the thread has ended (its entry's return value in *outReturn, which may be NULL); -1 on time-out. */
int32_t OSThread_Wait(OSThread* thread, uint32_t milliseconds, uint32_t* outReturn);
/* Waits up to 3000 ms for the thread to end and marks the record as not started. A thread still running
 * then is left to finish on its own (its owner's stop request must make it end). */
int32_t OSThread_Stop(OSThread* thread);
int32_t OSThread_Release(OSThread** thread);

#ifdef __cplusplus
}
#endif

#endif

/* The discovery module's command queue: a ring of ten 16-byte entries guarded by a critical section, with a
 * counting semaphore that counts the queued entries. Callers push from any thread; the worker takes.
 *
 * Created into an out pointer by DRMCommandQueue_Create and freed by DRMCommandQueue_Release, which clears
 * the caller's pointer. */
#ifndef SETROVA_DRM_COMMAND_QUEUE_H
#define SETROVA_DRM_COMMAND_QUEUE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DRM_COMMAND_QUEUE_LENGTH 10
#define DRM_COMMAND_ARGUMENT_SIZE 12

#define DRM_COMMAND_SEARCH 1 /* argument: 12 characters of MAC text, or all zero for no filter */
#define DRM_COMMAND_STOP 2

typedef struct DRMCommand {
    uint32_t code;
    char argument[DRM_COMMAND_ARGUMENT_SIZE];
} DRMCommand;

typedef struct DRMCommandQueue DRMCommandQueue;

/* DRM_E_QUEUE_CREATE when the ring, its lock or its semaphore cannot be made. */
int32_t DRMCommandQueue_Create(DRMCommandQueue** outQueue);
int32_t DRMCommandQueue_Release(DRMCommandQueue** queue);
/* DRM_E_QUEUE_FULL when ten commands are waiting (nothing is queued then). */
int32_t DRMCommandQueue_Push(DRMCommandQueue* queue, const DRMCommand* command);
/* Takes the oldest command, waiting up to `milliseconds` for one; DRM_FAIL when none came. */
int32_t DRMCommandQueue_Take(DRMCommandQueue* queue, uint32_t milliseconds, DRMCommand* outCommand);

#ifdef __cplusplus
}
#endif

#endif

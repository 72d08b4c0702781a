/*
 * Holds a fixed ring of DRM_COMMAND_QUEUE_LENGTH commands. Push copies a command in under the
 * critical section and only then posts the semaphore. Take waits on the semaphore, then removes
 * the oldest entry under the same lock. Each post follows one stored entry and each successful
 * wait removes one, so a taker that gets through the wait finds an entry.
 */
#include "discovery/drm_command_queue.h"

#include <new>

#include "devctl/porting/os_sync.h"
#include "discovery/drm_result.h"

struct DRMCommandQueue {
    DRMCommand ring[DRM_COMMAND_QUEUE_LENGTH];
    uint32_t head; // oldest entry
    uint32_t count;
    OSCriticalSection* lock;
    OSSemaphore* queued; // one count per entry in the ring
};

static_assert(sizeof(DRMCommand) == 16, "a queue entry is a code and 12 bytes of argument");

int32_t DRMCommandQueue_Create(DRMCommandQueue** outQueue) {
    if (!outQueue)
        return DRM_FAIL;
    // Value-initialisation leaves lock and queued null, so Release can tell which parts were made.
    DRMCommandQueue* queue = new (std::nothrow) DRMCommandQueue{};
    if (!queue)
        return DRM_E_QUEUE_CREATE;
    if (OSCriticalSection_Initial(&queue->lock) != 0 ||
        OSSemaphore_Initial(&queue->queued, 0, DRM_COMMAND_QUEUE_LENGTH) != 0) {
        // Release frees only the parts that exist, then clears the local pointer.
        DRMCommandQueue_Release(&queue);
        return DRM_E_QUEUE_CREATE;
    }
    *outQueue = queue;
    return DRM_OK;
}

int32_t DRMCommandQueue_Release(DRMCommandQueue** queue) {
    if (!queue || !*queue)
        return DRM_OK;
    if ((*queue)->queued)
        OSSemaphore_Release(&(*queue)->queued);
    if ((*queue)->lock)
        OSCriticalSection_Release(&(*queue)->lock);
    delete *queue;
    *queue = nullptr;
    return DRM_OK;
}

int32_t DRMCommandQueue_Push(DRMCommandQueue* queue, const DRMCommand* command) {
    OSCriticalSection_Enter(queue->lock);
    if (queue->count == DRM_COMMAND_QUEUE_LENGTH) {
        OSCriticalSection_Leave(queue->lock);
        return DRM_E_QUEUE_FULL;
    }
    // Writes the tail slot: with head 8 and count 3 the new entry goes to (8 + 3) % 10 = 1.
    queue->ring[(queue->head + queue->count) % DRM_COMMAND_QUEUE_LENGTH] = *command;
    ++queue->count;
    OSCriticalSection_Leave(queue->lock);
    // Posts only after the entry is stored and the lock left, so a taker woken by it finds the
    // entry.
    OSSemaphore_Post(queue->queued);
    return DRM_OK;
}

int32_t DRMCommandQueue_Take(DRMCommandQueue* queue, uint32_t milliseconds, DRMCommand* outCommand) {
    // Any non-zero wait result is reported as DRM_FAIL, with the ring untouched.
    if (OSSemaphore_Wait(queue->queued, milliseconds) != 0)
        return DRM_FAIL;
    OSCriticalSection_Enter(queue->lock);
    *outCommand = queue->ring[queue->head];
    queue->head = (queue->head + 1) % DRM_COMMAND_QUEUE_LENGTH;
    --queue->count;
    OSCriticalSection_Leave(queue->lock);
    return DRM_OK;
}

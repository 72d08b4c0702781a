// Recursive critical sections, counting semaphores and auto-reset events on std::mutex and condition
// variables.
#include "devctl/porting/os_sync.h"

#include <condition_variable>
#include <mutex>
#include <new>

#include "base/os_result.h"
#include "devctl/porting/timed_wait.h"

struct OSCriticalSection {
    std::recursive_mutex lock;
};

struct OSSemaphore {
    std::mutex lock;
    std::condition_variable changed;
    uint32_t count;
    uint32_t maximum;
};

struct OSEvent {
    std::mutex lock;
    std::condition_variable changed;
    bool set;
};

namespace {

// Creates into *out; the one place that turns a failed allocation into the porting layer's code.
template <typename Object> int32_t CreateInto(Object** out) {
    if (out == nullptr)
        return OS_E_BAD_ARGUMENT;
    *out = new (std::nothrow) Object();
    return *out != nullptr ? OS_OK : OS_E_OUT_OF_MEMORY;
}

template <typename Object> int32_t DestroyAndClear(Object** object) {
    if (object == nullptr)
        return OS_E_BAD_ARGUMENT;
    delete *object;
    *object = nullptr;
    return OS_OK;
}

} // namespace

int32_t OSCriticalSection_Initial(OSCriticalSection** outSection) {
    return CreateInto(outSection);
}

int32_t OSCriticalSection_Release(OSCriticalSection** section) {
    return DestroyAndClear(section);
}

int32_t OSCriticalSection_Enter(OSCriticalSection* section) {
    if (section == nullptr)
        return OS_FAIL;
    section->lock.lock();
    return OS_OK;
}

int32_t OSCriticalSection_Leave(OSCriticalSection* section) {
    if (section == nullptr)
        return OS_FAIL;
    section->lock.unlock();
    return OS_OK;
}

int32_t OSSemaphore_Initial(OSSemaphore** outSemaphore, uint32_t initialCount, uint32_t maximumCount) {
    // A semaphore that can never be taken, or that starts above its own limit, is a caller's mistake.
    if (maximumCount == 0 || initialCount > maximumCount)
        return OS_E_BAD_ARGUMENT;
    int32_t result = CreateInto(outSemaphore);
    if (result != OS_OK)
        return result;
    (*outSemaphore)->count = initialCount;
    (*outSemaphore)->maximum = maximumCount;
    return OS_OK;
}

int32_t OSSemaphore_Wait(OSSemaphore* semaphore, uint32_t milliseconds) {
    if (semaphore == nullptr)
        return OS_FAIL;
    std::unique_lock<std::mutex> hold(semaphore->lock);
    if (!porting::WaitFor(semaphore->changed, hold, milliseconds, [&] { return semaphore->count > 0; }))
        return OS_FAIL;
    --semaphore->count;
    return OS_OK;
}

int32_t OSSemaphore_Post(OSSemaphore* semaphore) {
    if (semaphore == nullptr)
        return OS_FAIL;
    // The notify happens under the lock: a waiter that takes the count may free the semaphore as soon as it
    // has the lock again, so nothing of it may be touched after the lock is let go.
    std::lock_guard<std::mutex> hold(semaphore->lock);
    if (semaphore->count >= semaphore->maximum)
        return OS_FAIL;
    ++semaphore->count;
    semaphore->changed.notify_one();
    return OS_OK;
}

int32_t OSSemaphore_Release(OSSemaphore** semaphore) {
    return DestroyAndClear(semaphore);
}

int32_t OSEvent_Initial(OSEvent** outEvent, int initiallySet) {
    int32_t result = CreateInto(outEvent);
    if (result == OS_OK)
        (*outEvent)->set = initiallySet != 0;
    return result;
}

int32_t OSEvent_Set(OSEvent* event) {
    if (event == nullptr)
        return OS_FAIL;
    // Auto-reset: the signal is for one waiter, who consumes it. The notify happens under the lock because a
    // waiter commonly frees the event once woken (a caller waiting for one result), which it can only do
    // after this call has let go of the lock.
    std::lock_guard<std::mutex> hold(event->lock);
    event->set = true;
    event->changed.notify_one();
    return OS_OK;
}

int32_t OSEvent_Reset(OSEvent* event) {
    if (event == nullptr)
        return OS_FAIL;
    std::lock_guard<std::mutex> hold(event->lock);
    event->set = false;
    return OS_OK;
}

int32_t OSEvent_Wait(OSEvent* event, uint32_t milliseconds) {
    if (event == nullptr)
        return OS_FAIL;
    std::unique_lock<std::mutex> hold(event->lock);
    if (!porting::WaitFor(event->changed, hold, milliseconds, [&] { return event->set; }))
        return OS_FAIL;
    event->set = false;
    return OS_OK;
}

int32_t OSEvent_Release(OSEvent** event) {
    return DestroyAndClear(event);
}

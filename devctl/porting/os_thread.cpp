// Threads on pthreads. A new thread first waits at a start gate so that its priority is in place before its
// entry function runs, as a thread created suspended would.
#include "devctl/porting/os_thread.h"

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>

#include "base/os_result.h"
#include "devctl/porting/thread_priority.h"
#include "devctl/porting/timed_wait.h"

namespace {

constexpr uint32_t kHighestPriority = 255;
constexpr uint32_t kStopWaitMilliseconds = 3000;

// What a running thread shares with its record. OSThread_Stop may let go of a thread that does not end in
// time, and the record may then be freed or started again; the thread keeps its own reference, so this state
// lives until whichever side finishes last.
struct ThreadRun {
    OSThreadEntry entry = nullptr;
    void* argument = nullptr;
    std::mutex lock;
    std::condition_variable changed;
    pid_t threadId = 0;    // published by the thread before it waits at the gate
    bool gateOpen = false; // set once the starter has applied the priority
    bool ended = false;    // set after the entry function returned
    uint32_t returnValue = 0;
};

void* RunThread(void* handOver) {
    std::unique_ptr<std::shared_ptr<ThreadRun>> owned(static_cast<std::shared_ptr<ThreadRun>*>(handOver));
    std::shared_ptr<ThreadRun> run = std::move(*owned);
    {
        std::unique_lock<std::mutex> hold(run->lock);
        run->threadId = gettid();
        run->changed.notify_all();
        run->changed.wait(hold, [&] { return run->gateOpen; });
    }
    uint32_t returnValue = run->entry(run->argument);
    std::lock_guard<std::mutex> hold(run->lock);
    run->returnValue = returnValue;
    run->ended = true;
    run->changed.notify_all();
    return nullptr;
}

} // namespace

struct OSThread {
    pthread_t handle;
    pid_t threadId;
    uint32_t priority;
    int createdSuspended; // always 1: every thread starts held at its gate
    uint32_t stackSize;
    OSThreadEntry entry;
    void* argument;
    uint32_t returnValue;
    bool started;
    bool joined; // the ended thread has been reaped
    std::shared_ptr<ThreadRun> run;
};

namespace {

bool WaitForEnd(ThreadRun& run, uint32_t milliseconds) {
    std::unique_lock<std::mutex> hold(run.lock);
    return porting::WaitFor(run.changed, hold, milliseconds, [&] { return run.ended; });
}

// Joins a thread known to have ended (it is only returning from RunThread) and keeps its entry's result.
void Reap(OSThread* thread) {
    if (thread->joined)
        return;
    pthread_join(thread->handle, nullptr);
    thread->joined = true;
    thread->returnValue = thread->run->returnValue;
}

int32_t CreateHeldAtGate(OSThread* thread, const std::shared_ptr<ThreadRun>& run) {
    auto* handOver = new (std::nothrow) std::shared_ptr<ThreadRun>(run);
    if (handOver == nullptr)
        return OS_FAIL;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (thread->stackSize != 0)
        pthread_attr_setstacksize(&attributes, std::max<size_t>(thread->stackSize, PTHREAD_STACK_MIN));
    int created = pthread_create(&thread->handle, &attributes, RunThread, handOver);
    pthread_attr_destroy(&attributes);
    if (created != 0) {
        delete handOver;
        return OS_FAIL;
    }
    return OS_OK;
}

} // namespace

int32_t OSThread_Initial(OSThread** outThread, const OSThreadSettings* settings) {
    if (outThread == nullptr || settings == nullptr || settings->entry == nullptr)
        return OS_E_BAD_ARGUMENT;
    OSThread* thread = new (std::nothrow) OSThread();
    if (thread == nullptr)
        return OS_E_OUT_OF_MEMORY;
    thread->priority = std::min(settings->priority, kHighestPriority);
    thread->createdSuspended = 1;
    thread->stackSize = settings->stackSize;
    thread->entry = settings->entry;
    thread->argument = settings->argument;
    *outThread = thread;
    return OS_OK;
}

int32_t OSThread_Start(OSThread* thread) {
    if (thread == nullptr || thread->started)
        return OS_FAIL;
    std::shared_ptr<ThreadRun> run(new (std::nothrow) ThreadRun());
    if (run == nullptr)
        return OS_FAIL;
    run->entry = thread->entry;
    run->argument = thread->argument;
    if (CreateHeldAtGate(thread, run) != OS_OK)
        return OS_FAIL;
    {
        std::unique_lock<std::mutex> hold(run->lock);
        run->changed.wait(hold, [&] { return run->threadId != 0; });
        thread->threadId = run->threadId;
        // A priority the system refuses leaves the thread as it is; the thread still runs.
        porting::ApplyThreadPriority(run->threadId, thread->priority);
        run->gateOpen = true;
    }
    run->changed.notify_all();
    thread->run = std::move(run);
    thread->started = true;
    thread->joined = false;
    return OS_OK;
}

int32_t OSThread_SetPriority(OSThread* thread, uint32_t priority) {
    if (thread == nullptr)
        return OS_FAIL;
    thread->priority = std::min(priority, kHighestPriority);
    if (!thread->started)
        return OS_OK; // applied when the thread starts
    // Under the run's lock the thread cannot pass its end, so its id still names it and not a newer thread.
    std::lock_guard<std::mutex> hold(thread->run->lock);
    if (thread->run->ended)
        return OS_OK;
    return porting::ApplyThreadPriority(thread->run->threadId, thread->priority);
}

int32_t OSThread_Wait(OSThread* thread, uint32_t milliseconds, uint32_t* outReturn) {
    if (thread == nullptr || !thread->started)
        return OS_FAIL;
    if (!WaitForEnd(*thread->run, milliseconds))
        return OS_FAIL;
    Reap(thread);
    if (outReturn != nullptr)
        *outReturn = thread->returnValue;
    return OS_OK;
}

int32_t OSThread_Stop(OSThread* thread) {
    if (thread == nullptr)
        return OS_FAIL;
    if (!thread->started)
        return OS_OK;
    bool ended = WaitForEnd(*thread->run, kStopWaitMilliseconds);
    if (ended)
        Reap(thread);
    else
        pthread_detach(thread->handle); // it ends on its owner's stop request and frees itself then
    thread->run.reset();
    thread->started = false;
    thread->threadId = 0;
    return ended ? OS_OK : OS_FAIL;
}

int32_t OSThread_Release(OSThread** thread) {
    if (thread == nullptr)
        return OS_E_BAD_ARGUMENT;
    if (*thread != nullptr)
        OSThread_Stop(*thread);
    delete *thread;
    *thread = nullptr;
    return OS_OK;
}

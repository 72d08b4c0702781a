// The discovery module's instance, shared by the API functions (drm_control.cpp) and the worker
// (drm_worker.cpp). Not part of the public interface.
#ifndef SETROVA_DRM_MODULE_H
#define SETROVA_DRM_MODULE_H

#include <atomic>
#include <cstdint>
#include <mutex>

#include "devctl/porting/os_thread.h"
#include "discovery/drm_command_queue.h"
#include "discovery/drm_control.h"
#include "discovery/drm_sockets.h"

struct DRMControl {
    DRMSocketTable sockets;
    uint16_t localPort;
    uint32_t reserved; // kept from the creation parameters, not used
    // Written by the worker when it takes a stop command and by the stop fallbacks; read by the worker
    // every cycle and by release.
    std::atomic<bool> running;
    void* callbackContext;
    DRMControlCallback callback;
    // Owned by the worker: the identifier of the last request sent and the MAC filter (all zero = none).
    uint32_t lastRequestId;
    uint8_t macFilter[6];
    OSThread* worker;
    DRMCommandQueue* queue;
    // Set when OSThread_Stop let go of a worker that did not end in time (a callback that does not return):
    // that worker still runs on the module's sockets, queue and fields.
    bool workerLetGo;
    // Who frees the module. Release frees it once the worker has ended; a worker that was let go and has not
    // ended is handed the module instead (handedOver), makes no further callback, and frees the module as
    // its last action. ownerLock orders the two sides' last look at workerEnded and handedOver.
    std::mutex ownerLock;
    bool workerEnded;
    std::atomic<bool> handedOver;
};

// The worker thread's entry; its argument is the module.
uint32_t DRMWorker_Run(void* module);
// Closes the sockets, frees the queue, the thread record and the module.
void DRMModule_Free(DRMControl* module);
// The worker's last action: frees the module when it was handed over, else leaves that to Release.
void DRMModule_WorkerEnds(DRMControl* module);

#endif

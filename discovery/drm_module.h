// The discovery module's instance, shared by the API functions (drm_control.cpp) and the worker
// (drm_worker.cpp). Not part of the public interface.
#ifndef SETROVA_DRM_MODULE_H
#define SETROVA_DRM_MODULE_H

#include <atomic>
#include <cstdint>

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
};

// The worker thread's entry; its argument is the module.
uint32_t DRMWorker_Run(void* module);

#endif

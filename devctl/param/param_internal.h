// The parameter-API library's controller and manager records, shared by its own source files only.
#ifndef SETROVA_PARAM_INTERNAL_H
#define SETROVA_PARAM_INTERNAL_H

#include <stdint.h>

#include "devctl/adapter/server_types.h"
#include "devctl/http/device_http.h"
#include "devctl/param/param_api.h"
#include "devctl/param/param_name.h"
#include "devctl/param/param_pending.h"
#include "devctl/porting/async_service.h"
#include "devctl/porting/os_sync.h"

#define PARAM_CONTROLLER_TAG 0x75020900u
#define PARAM_MANAGER_TAG 0x75020901u

struct ParamController {
    uint32_t tag;
    uint32_t maxManagers;
    uint32_t managerCount;
    AsyncService* service;
    OSCriticalSection* lock; /* the public controller's; guards the slots and every manager's state */
    ParamManager** slots;
};

struct ParamManager {
    uint32_t tag;
    ParamController* controller;
    uint32_t slot;
    void* owner; /* what the service cancels this manager's requests by */
    ServerInfo info;
    ServerProxyRecord proxy;
    char probeQuery[PARAM_QUERY_MAX + 1];
    char groupPrefix[PARAM_NAME_SIZE];
    DeviceHttpStore store;
    int loaded;
    ParamPending pending;
    uint32_t requestsInFlight;
    OSEvent* idle;                  /* signalled when the last request in flight finishes */
    DeviceHttpHandle* continuation; /* the rest of the last command reply that filled its buffer */
};

bool ParamController_IsValid(const ParamController* controller);
bool ParamManager_IsValid(const ParamManager* manager);

#endif

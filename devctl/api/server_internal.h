/* The records behind the public controller and manager handles, shared by the files of the public layer
 * only. */
#ifndef SETROVA_SERVER_INTERNAL_H
#define SETROVA_SERVER_INTERNAL_H

#include <stdint.h>

#include "devctl/adapter/server_adapter.h"
#include "devctl/api/server_controller.h"
#include "devctl/porting/os_sync.h"

#define SERVER_CONTROLLER_TAG 0x75010900u
#define SERVER_MANAGER_TAG 0x75010901u
/* The tag a freed object is left with, so that a stale handle is refused rather than trusted. */
#define SERVER_FREED_TAG 0u

/* One inner library as the public layer sees it: its adapter table (NULL when the library could not be
 * created) and its inner controller. */
typedef struct ServerInnerInterface {
    const ServerAdapterTable* table;
    void* controller;
} ServerInnerInterface;

struct ServerController {
    uint32_t tag;
    uint32_t maxManagers;
    uint32_t reserved;
    uint32_t managersInUse;
    AsyncService* service;
    OSCriticalSection* lock; /* guards the slot table and the count, and the inner managers' stores */
    ServerManager** slots;   /* maxManagers entries; NULL marks a free slot */
    ServerInnerInterface parameterApi;
    ServerInnerInterface legacy;
};

struct ServerManager {
    uint32_t tag;
    ServerInfo info;
    ServerProxyRecord proxy;
    int connected;
    int32_t family;
    void* innerManager;          /* open while a probe runs and once connected */
    ServerInnerInterface* bound; /* the inner library the inner manager belongs to */
    ServerController* owner;
    uint32_t slot;
    int dirty;          /* parameter changes set but not yet sent by an update */
    char probeQuery[1]; /* the empty query sent with the parameter probe */
};

#ifdef __cplusplus
extern "C" {
#endif

/* The same as ServerController_Initial, bound to the given inner libraries' tables; a NULL table stands for
 * an inner library that could not be created. Tests bind the frame to tables of their own through this. */
int32_t ServerController_InitialWithTables(ServerController** outController, AsyncService* service,
                                           uint32_t maxManagers, uint32_t reserved,
                                           const ServerInterfaceVersion* version,
                                           const ServerAdapterTable* parameterApi,
                                           const ServerAdapterTable* legacy);

/* 0 when the handle carries its tag, 0x80000001 when not, 0x80000003 when missing. */
int32_t ServerManager_Check(const ServerManager* manager);
/* As ServerManager_Check, and 0x80090003 unless connected. */
int32_t ServerManager_CheckConnected(const ServerManager* manager);
/* Closes the manager's inner manager, if one is open, and unbinds it. */
void ServerManager_CloseInner(ServerManager* manager);
/* Sends the pending changes, as ServerManager_UpdateRemoteConfigBlock, without the reset that follows it
 * there: for a change that takes effect at once, such as a root password saved into "config.ini". */
int32_t ServerManager_SaveChanges(ServerManager* manager);
/* Fills the defaults of an empty user name and zero ports into a connection record. */
void ServerInfo_FillDefaults(ServerInfo* info);

#ifdef __cplusplus
}
#endif

#endif

/* The parameter-API library's controller and managers, which the family-0 adapter table
 * (devctl/param/param_adapter.h) exposes to the public layer.
 *
 * ParamController_Initial creates the inner controller into an out pointer; ParamController_Release frees it
 * (closing any manager left) and clears the pointer. ParamManager_Open takes one of its manager slots;
 * ParamManager_Close waits for the manager's requests in flight (at most the connection time-out), frees it
 * and clears the pointer.
 *
 * Every manager's store, pending query and request count are guarded by the lock given to the controller.
 * It is never held while a request is on the wire: each blocking operation starts its request through the
 * device HTTP client and waits on an event of its own, with no time-out of its own; the request's receive
 * time-out from the ServerInfo ends it. */
#ifndef SETROVA_PARAM_API_H
#define SETROVA_PARAM_API_H

#include <stdint.h>

#include "devctl/adapter/server_types.h"
#include "devctl/porting/async_service.h"
#include "devctl/porting/os_sync.h"

#ifdef __cplusplus
extern "C" {
#endif

#define PARAM_REQUEST_SLOTS 10 /* requests in flight per manager */
#define PARAM_URL_MAX 2048     /* characters of a command URL */

typedef struct ParamController ParamController;
typedef struct ParamManager ParamManager;

/* The version this library is created with: 2, 3, 0, 5. */
void ParamController_VersionInfo(ServerInterfaceVersion* version);
/* Requires version major 2 and minor at most 3 (else 0x80000005). */
int32_t ParamController_Initial(ParamController** outController, AsyncService* service,
                                OSCriticalSection* lock, uint32_t maxManagers,
                                const ServerInterfaceVersion* version);
int32_t ParamController_Release(ParamController** controller);
/* One request without a manager or login, with the record's credentials; the reply is copied into reply
 * (kept NUL-terminated; *inOutSize: size in, bytes out). timeoutMs 0 means the record's time-out. */
int32_t ParamController_OneShotRequest(ParamController* controller, const ServerInfo* info, const char* url,
                                       int post, char* reply, uint32_t* inOutSize, uint32_t timeoutMs);

/* `owner` is what the service cancels the manager's requests by. 0x80080000 when every slot is taken. */
int32_t ParamManager_Open(ParamController* controller, void* owner, ParamManager** outManager);
int32_t ParamManager_Close(ParamManager** manager);
/* Copies the connection record and the query sent with the probe (at most 1024 characters). */
int32_t ParamManager_SetServerInfo(ParamManager* manager, const ServerInfo* info, const char* probeQuery);
int32_t ParamManager_ApplyProxy(ParamManager* manager, const ServerProxyRecord* proxy);
/* The current group prefix ("" or NULL for none, at most 128 characters): names are then prefix_name. */
int32_t ParamManager_SetGroupPrefix(ParamManager* manager, const char* prefix);

/* The probe: GET getparam_cache.cgi with the probe query into the store. 0x80080005 when the reply holds no
 * "capability"; otherwise the store counts as loaded and modelName receives the model (0x80080002 when
 * cut). */
int32_t ParamManager_Connect(ParamManager* manager, char* modelName, uint32_t modelNameSize);
/* The one-parameter probe: GET getparam.cgi?system_info_firmwareversion; 0x80080005 for an empty reply. */
int32_t ParamManager_ConnectByFirmwareVersion(ParamManager* manager, char* modelName, uint32_t modelNameSize);
/* Reloads the whole store (0x80080011 before a probe). On success the pending query is cleared; a failed
 * load leaves the store empty but still counted as loaded. */
int32_t ParamManager_Load(ParamManager* manager);
/* Sends the pending query to setparam.cgi as POSTs whose queries fit the request record, the last one with
 * "&system_reset=1". The first failure ends the update with its result; the items of the requests that
 * succeeded are no longer pending and the rest stay pending for the next update. */
int32_t ParamManager_Update(ParamManager* manager);

int32_t ParamManager_GetValue(ParamManager* manager, const char* name, char* value, uint32_t* inOutSize);
/* Edits the store and queues the change; 0x80000003 when the escaped item could not fit one update
 * request or the pending query would pass 4096 characters (nothing changes then). */
int32_t ParamManager_SetValue(ParamManager* manager, const char* name, const char* value, int mustExist);

/* A CGI command: GET with the query in the request line, or POST of the query (without "?") to the path.
 * 0x80080020 for a URL over 2048 characters; 0x80000003 when its path or query exceeds 1024. */
int32_t ParamManager_SendCommand(ParamManager* manager, const char* url, int post);
/* As ParamManager_SendCommand, with the reply body copied into reply (kept NUL-terminated; *inOutSize: size
 * in, bytes out). A reply that fills the buffer gives 0x80020 and, when continuation is given, a handle for
 * ParamManager_ContinueRead. The manager owns that handle: it is closed by the next command read or when
 * the manager closes. */
int32_t ParamManager_SendCommandRead(ParamManager* manager, const char* url, int post, char* reply,
                                     uint32_t* inOutSize, void** continuation);
/* Reads the next part of a reply that filled its buffer, with the same results. */
int32_t ParamManager_ContinueRead(ParamManager* manager, void* continuation, char* reply,
                                  uint32_t* inOutSize);

#ifdef __cplusplus
}
#endif

#endif

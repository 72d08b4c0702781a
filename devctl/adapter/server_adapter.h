/* The function table between the public layer and one inner library (the parameter API of family 0, or the
 * legacy families 1 to 4). A manager is bound to one table when it connects. Inner controllers and managers
 * are opaque to the public layer. Every slot returns an inner result code, which the public layer maps. */
#ifndef SETROVA_SERVER_ADAPTER_H
#define SETROVA_SERVER_ADAPTER_H

#include <stdint.h>

#include "devctl/adapter/server_types.h"
#include "devctl/porting/async_service.h"
#include "devctl/porting/os_sync.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ServerAdapterTable {
    /* Creates the inner controller for maxManagers managers. `lock` is the public controller's lock, which
     * guards every manager's store and request count. */
    int32_t (*InitialController)(void** outInnerController, AsyncService* service, OSCriticalSection* lock,
                                 uint32_t maxManagers);
    /* Releases the inner controller and clears the pointer. */
    int32_t (*ReleaseController)(void** innerController);
    /* Opens an inner manager; `owner` is what the service cancels its requests by. */
    int32_t (*OpenManager)(void* innerController, void* owner, void** outInnerManager);
    /* Closes an inner manager (waiting for its requests in flight) and clears the pointer. */
    int32_t (*CloseManager)(void** innerManager);
    /* Applies the ServerInfo set last; for legacy devices this opens the device again. */
    int32_t (*ApplyServerInfo)(void* innerManager);
    /* Sets the ServerInfo and the query sent with the probe. */
    int32_t (*SetServerInfo)(void* innerManager, const ServerInfo* info, const char* probeQuery);
    /* Logs in and fills the model name (cut to size). */
    int32_t (*Connect)(void* innerManager, char* modelName, uint32_t modelNameSize);
    /* Reloads the whole parameter store. */
    int32_t (*Load)(void* innerManager);
    /* Sends every pending change. */
    int32_t (*Update)(void* innerManager);
    /* One CGI command; the reply body is discarded. */
    int32_t (*SendCommand)(void* innerManager, const char* url, int post);
    /* One CGI command with its reply copied into reply (in/out size); *continuation, when given, receives a
     * handle for the rest when the reply did not fit. */
    int32_t (*SendCommandRead)(void* innerManager, const char* url, int post, char* reply,
                               uint32_t* inOutSize, void** continuation);
    /* Reads a value from the store (in/out size as ServerManager_GetParamValue). */
    int32_t (*GetValue)(void* innerManager, const char* name, char* value, uint32_t* inOutSize);
    /* Changes a value in the store and queues it. */
    int32_t (*SetValue)(void* innerManager, const char* name, const char* value, int mustExist);
    /* One request without a manager or login (timeoutMs 0: the ServerInfo's). */
    int32_t (*OneShotRequest)(void* innerController, const ServerInfo* info, const char* url, int post,
                              char* reply, uint32_t* inOutSize, uint32_t timeoutMs);
    /* Applies the proxy record. */
    int32_t (*ApplyProxy)(void* innerManager, const ServerProxyRecord* proxy);
} ServerAdapterTable;

#ifdef __cplusplus
}
#endif

#endif

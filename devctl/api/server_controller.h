/* The device-control library's public interface: the only way the rest of the program talks to a device's
 * configuration.
 *
 * The application creates one controller (ServerController_Initial over its asynchronous socket service)
 * and releases it at exit with ServerController_Release, which also releases any manager left. A manager is
 * one connection to one device: ServerManager_Initial takes a free slot, ServerManager_Release frees it and
 * clears the caller's handle. Every function returns 0 or a code of devctl/api/server_result.h. */
#ifndef SETROVA_SERVER_CONTROLLER_H
#define SETROVA_SERVER_CONTROLLER_H

#include <stdint.h>

#include "devctl/adapter/server_types.h"
#include "devctl/api/server_result.h"
#include "devctl/porting/async_service.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ServerController ServerController;
typedef struct ServerManager ServerManager;

/* Fills 3, 3, 0, 4. */
int32_t ServerController_InitVersionInfo(ServerInterfaceVersion* version);
/* reserved must be 0; the version's major must be 3 and its minor at least 3 (else 0x80000005). */
int32_t ServerController_Initial(ServerController** outController, AsyncService* service,
                                 uint32_t maxManagers, uint32_t reserved,
                                 const ServerInterfaceVersion* version);
int32_t ServerController_Release(ServerController** controller);
/* One request without a manager or login, with the record's credentials (timeoutMs 0: the record's). */
int32_t ServerController_SendRequestBlock(ServerController* controller, const ServerInfo* info,
                                          const char* url, int post, char* reply, uint32_t* inOutSize,
                                          uint32_t timeoutMs);

/* 0x80090000 when every slot is in use. */
int32_t ServerManager_Initial(ServerController* controller, ServerManager** outManager);
int32_t ServerManager_Release(ServerManager** manager);
/* Fills the defaults ("root", 80, 21) into the caller's record and copies it into the manager. */
int32_t ServerManager_SetServerInfo(ServerManager* manager, ServerInfo* info);
/* Logs in and decides the model family; modelName receives the model (64 bytes in practice). */
int32_t ServerManager_Connect(ServerManager* manager, char* modelName, uint32_t modelNameSize);
int32_t ServerManager_IsParameterModel(ServerManager* manager, uint32_t* outFlag);
/* The family decided by ServerManager_Connect (0, 1 to 4, or -1). */
int32_t ServerManager_GetModelFamily(ServerManager* manager, int32_t* outFamily);

int32_t ServerManager_GetRemoteConfigBlock(ServerManager* manager);
int32_t ServerManager_UpdateRemoteConfigBlock(ServerManager* manager);
/* value receives the text; *inOutSize: the buffer's size in, the value's full length out. */
int32_t ServerManager_GetParamValue(ServerManager* manager, const char* name, char* value,
                                    uint32_t* inOutSize);
int32_t ServerManager_SetParamValue(ServerManager* manager, const char* name, const char* value,
                                    int mustExist);
int32_t ServerManager_SendCommandBlock(ServerManager* manager, const char* url, int post);
int32_t ServerManager_SendCommandReadBlock(ServerManager* manager, const char* url, int post, char* reply,
                                           uint32_t* inOutSize, void** continuation);

int32_t ServerManager_ResetSystemBlock(ServerManager* manager);
int32_t ServerManager_RestoreSystemBlock(ServerManager* manager);
/* "auto" and "keep" are special texts. */
int32_t ServerManager_SetSystemDateTimeBlock(ServerManager* manager, const char* date, const char* time);
int32_t ServerManager_SetSystemPasswdBlock(ServerManager* manager, const char* newPassword);

#ifdef __cplusplus
}
#endif

#endif

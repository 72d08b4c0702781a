/* One legacy device as the legacy adapter serves it to a manager of the public layer: the device opened
 * with the ServerInfo set last, its identity, and its "config.ini", read through the legacy name table.
 *
 * The configuration is loaded on demand (the first read or write), or again by LegacyManager_Load; every
 * write changes the local copy, which reads see at once, and LegacyManager_Update saves it back by FTP.
 * The calls of one manager are serialised; one long operation runs at a time (legacy_device.h). */
#ifndef SETROVA_LEGACY_MANAGER_H
#define SETROVA_LEGACY_MANAGER_H

#include <stdint.h>

#include "devctl/adapter/server_types.h"
#include "devctl/legacy/legacy_result.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct LegacyManager LegacyManager;

int32_t LegacyManager_Create(LegacyManager** outManager);
/* Closes the device (its work file goes), frees the manager and clears the pointer. */
int32_t LegacyManager_Destroy(LegacyManager** manager);

/* Takes the ServerInfo the next open uses. */
int32_t LegacyManager_SetServerInfo(LegacyManager* manager, const ServerInfo* info);
/* Opens the device (again) with the ServerInfo set last: reads its identity (legacy_identity.h) and
 * drops the configuration an earlier open loaded. The identity's codes; the device stays as it was on
 * failure. */
int32_t LegacyManager_Open(LegacyManager* manager);
/* Copies the model name of the open device, cut to fit. LEGACY_E_NOT_OPENED before an open. */
int32_t LegacyManager_GetModelName(LegacyManager* manager, char* modelName, uint32_t modelNameSize);

/* Loads the configuration from the device afresh. */
int32_t LegacyManager_Load(LegacyManager* manager);
/* Saves the configuration back to the device. */
int32_t LegacyManager_Update(LegacyManager* manager);

/* The value of parameter `name`, in the buffer of *inOutSize bytes; *inOutSize is set to the value's
 * length. A value that does not fit is cut on a character boundary: LEGACY_E_VALUE_CUT. A name of the
 * name table's group list that translates to no item lists the group's members instead
 * (legacy_names.h). LEGACY_E_UNKNOWN_NAME for a name neither translates nor lists (the device has no such
 * parameter), LEGACY_E_NAME_ABSENT when its configuration holds no value for it. */
int32_t LegacyManager_GetValue(LegacyManager* manager, const char* name, char* value, uint32_t* inOutSize);
/* Changes parameter `name` in the configuration. LEGACY_E_NAME_NOT_IN_TABLE for a name the table does not
 * know; with mustExist, LEGACY_E_NAME_ABSENT when the configuration holds no value for it yet. */
int32_t LegacyManager_SetValue(LegacyManager* manager, const char* name, const char* value, int mustExist);

/* A CGI command to the open device, as LegacyCommand_Send (legacy_command.h). */
int32_t LegacyManager_SendCommand(LegacyManager* manager, const char* url, int post, char* reply,
                                  uint32_t* inOutSize);

#ifdef __cplusplus
}
#endif

#endif

/* One connected device of the legacy families: its connection settings, its "config.ini" (held in memory
 * and in a local work file) and the FTP port learned for it.
 *
 * The work file holds the device's secrets (root, PPPoE, DDNS and Wi-Fi passwords): it is a private file
 * (mode 0600, made by mkstemp in the program's private runtime directory), made when a configuration is
 * loaded and removed when the device is closed, or when a save could not connect.
 *
 * One long operation (load, save) runs at a time: another one, or a change of a value, started meanwhile
 * gets LEGACY_E_BUSY. The calls may come from any thread.
 *
 * LegacyDevice_Open creates the device into *outDevice; LegacyDevice_Close removes its work file, frees it
 * and clears the pointer. */
#ifndef SETROVA_LEGACY_DEVICE_H
#define SETROVA_LEGACY_DEVICE_H

#include <stdint.h>

#include "devctl/adapter/server_types.h"
#include "devctl/legacy/legacy_result.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct LegacyDevice LegacyDevice;

/* Copies the connection settings; sends nothing. */
int32_t LegacyDevice_Open(const ServerInfo* info, LegacyDevice** outDevice);
int32_t LegacyDevice_Close(LegacyDevice** device);

/* Loads "config.ini" from the device (devctl/legacy/config_loader.h) into memory and the work file.
 * LEGACY_E_NOT_OPENED when the work file cannot be made or written. */
int32_t LegacyDevice_LoadConfig(LegacyDevice* device);
/* Sends the work file back as "config.ini" by FTP, with its line ends tidied, on the learned port, else the
 * port its NETWORK "ftp port" names, else port 21.
 * LEGACY_E_NOT_OPENED when there is no work file (none loaded, or removed by a save that could not
 * connect: load again). */
int32_t LegacyDevice_SaveConfig(LegacyDevice* device);

/* A value of the loaded configuration (devctl/legacy/config_ini.h; index CONFIG_INI_NO_INDEX for an item of
 * one value). *inOutSize is the buffer's size on the way in and the value's length plus its NUL on the way
 * out; OS_E_BAD_ARGUMENT, with value "", when it does not fit. LEGACY_E_NOT_OPENED before a load. */
int32_t LegacyDevice_GetConfigValue(LegacyDevice* device, const char* section, const char* item,
                                    int32_t index, char* value, uint32_t* inOutSize);
/* Changes a value of the loaded configuration, in memory and in the work file. */
int32_t LegacyDevice_SetConfigValue(LegacyDevice* device, const char* section, const char* item,
                                    int32_t index, const char* value);

/* The learned FTP port, 0 while none is known. */
int32_t LegacyDevice_GetFtpPort(LegacyDevice* device, uint32_t* outPort);

#ifdef __cplusplus
}
#endif

#endif

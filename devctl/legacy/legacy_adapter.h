/* The adapter table of the legacy model families 1 to 4: each inner manager is one legacy device
 * (legacy_manager.h). Opening it (the ServerInfo's application) reads the device's system information, and
 * a device that has none, or names no legacy model, answers LEGACY_TRANSPORT_E_NOT_FOUND or
 * LEGACY_E_NOT_OPENED, which the public layer reports as "not this model family". Parameters go through
 * the legacy name table into the device's "config.ini"; an update saves it back by FTP. */
#ifndef SETROVA_LEGACY_ADAPTER_H
#define SETROVA_LEGACY_ADAPTER_H

#include <stdint.h>

#include "devctl/adapter/server_adapter.h"
#include "devctl/legacy/legacy_result.h"

#ifdef __cplusplus
extern "C" {
#endif

const ServerAdapterTable* LegacyApi_GetAdapterTable(void);

#ifdef __cplusplus
}
#endif

#endif

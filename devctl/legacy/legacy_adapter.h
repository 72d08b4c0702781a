/* The adapter table of the legacy model families 1 to 4.
 *
 * This build has no legacy configuration interface behind the table. The table keeps the frame whole:
 * inner controllers and managers are made and hold the ServerInfo and proxy record they are given, but
 * opening the device answers LEGACY_E_NOT_OPENED, which the public layer reports as "not this model
 * family", so no legacy device connects. */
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

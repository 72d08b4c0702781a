/* Inside the library: the adapter table made from the platform's adapter list, apart from reading that list,
 * so that the selection of addresses can be checked on hand-made lists. */
#ifndef SETROVA_NETENV_ADAPTER_TABLE_BUILD_H
#define SETROVA_NETENV_ADAPTER_TABLE_BUILD_H

#include "netenv/netenv_detector.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Builds the table for `count` platform adapters (count > 0) into *outTable; the caller frees it with
 * NetenvDetector_FreeAdapterTable. On failure (0x80003005) nothing is left allocated and
 * *outTable is untouched. */
int32_t NetenvAdapterTable_Build(const PlatformAdapter* adapters, uint32_t count, NetenvAdapter** outTable);

#ifdef __cplusplus
}
#endif

#endif

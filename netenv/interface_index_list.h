/* Inside the library: the list of interface indexes made from address-table rows, apart from reading the
 * table, so that it can be checked on hand-made rows. */
#ifndef SETROVA_NETENV_INTERFACE_INDEX_LIST_H
#define SETROVA_NETENV_INTERFACE_INDEX_LIST_H

#include "platform/network_adapters.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The rows' interface indexes with consecutive repeats removed, in row order, into outList;
 * *outLastPosition = count written - 1. 0, or -1 when more than `capacity` would be written (the list then
 * holds the first `capacity` indexes). */
int32_t NetenvAddressTable_CollectInterfaceIndexes(const PlatformAddressRow* rows, uint32_t rowCount,
                                                   uint32_t* outList, uint32_t capacity,
                                                   int32_t* outLastPosition);

#ifdef __cplusplus
}
#endif

#endif

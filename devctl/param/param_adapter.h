/* The family-0 adapter table: the parameter-API library as the public layer sees it. */
#ifndef SETROVA_PARAM_ADAPTER_H
#define SETROVA_PARAM_ADAPTER_H

#include "devctl/adapter/server_adapter.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A static table, valid for the life of the program. InitialController creates the inner controller with
 * the version record 2, 3, 0, 5. */
const ServerAdapterTable* ParamApi_GetAdapterTable(void);

#ifdef __cplusplus
}
#endif

#endif

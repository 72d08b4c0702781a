// ServerController_Initial binds the frame to the two inner libraries of this program. It lives apart from
// the frame so that tests can bind the frame to tables of their own (ServerController_InitialWithTables).
#include "devctl/api/server_internal.h"
#include "devctl/legacy/legacy_adapter.h"
#include "devctl/param/param_adapter.h"

int32_t ServerController_Initial(ServerController** outController, AsyncService* service,
                                 uint32_t maxManagers, uint32_t reserved,
                                 const ServerInterfaceVersion* version) {
    return ServerController_InitialWithTables(outController, service, maxManagers, reserved, version,
                                              ParamApi_GetAdapterTable(), LegacyApi_GetAdapterTable());
}

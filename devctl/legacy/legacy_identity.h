/* Who a legacy device is: the model its system information names ("/cgi-bin/sysinfo.cgi"), the model
 * family that name gives (devctl/adapter/model_family.h) and the model's capability record
 * (devctl/sysinfo/capability_lookup.h, cached in "Data.xml" of the program's state folder). */
#ifndef SETROVA_LEGACY_IDENTITY_H
#define SETROVA_LEGACY_IDENTITY_H

#include <stdint.h>

#include "devctl/adapter/server_types.h"
#include "devctl/legacy/legacy_result.h"
#include "devctl/sysinfo/capability_cache.h"
#include "devctl/sysinfo/sysinfo_reply.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct LegacyIdentity {
    char modelName[SYSINFO_VALUE_MAX + 1]; /* as the device reports it */
    int32_t family;                        /* 1 to 4, or SERVER_FAMILY_UNKNOWN_LEGACY */
    CapabilityRecord capability;
} LegacyIdentity;

/* Asks the device for its system information, with the ServerInfo's login. The transport's code when the
 * request fails (LEGACY_TRANSPORT_E_NOT_FOUND: the device has no such CGI); LEGACY_E_NOT_OPENED when the
 * reply names no legacy model of the product's table, so that the device is no legacy device. */
int32_t LegacyIdentity_Read(const ServerInfo* info, LegacyIdentity* identity);

#ifdef __cplusplus
}
#endif

#endif

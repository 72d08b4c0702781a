#include "devctl/legacy/legacy_identity.h"

#include <string.h>

#include "base/os_result.h"
#include "devctl/adapter/model_family.h"
#include "devctl/legacy/legacy_transport.h"
#include "devctl/sysinfo/capability_lookup.h"

namespace {

// The reply's values that describe the device better than the product's table does.
constexpr uint32_t kOverrideFlags = CAPABILITY_OVERRIDE_VIDEO_PATH | CAPABILITY_OVERRIDE_CAMERA_COUNT |
                                    CAPABILITY_OVERRIDE_INPUT_COUNT | CAPABILITY_OVERRIDE_OUTPUT_COUNT |
                                    CAPABILITY_OVERRIDE_VIDEO_CODEC | CAPABILITY_OVERRIDE_AUDIO_CODEC;

// The lookup asks for the system information once more when the model is not cached yet; it gets the
// reply already at hand instead of a second request.
int32_t FetchHeldReply(void* context, const char* path, char* buffer, uint32_t* size) {
    const LegacyReply* reply = static_cast<const LegacyReply*>(context);
    if (strcmp(path, CAPABILITY_SYSINFO_PATH) != 0 || reply->size > *size)
        return OS_FAIL;
    memcpy(buffer, reply->data, reply->size);
    *size = static_cast<uint32_t>(reply->size);
    return OS_OK;
}

} // namespace

int32_t LegacyIdentity_Read(const ServerInfo* info, LegacyIdentity* identity) {
    if (!info || !identity)
        return OS_E_BAD_ARGUMENT;
    *identity = LegacyIdentity{};
    LegacyReply reply{};
    int32_t result = LegacyTransport_HttpRequest(info, CAPABILITY_SYSINFO_PATH, nullptr, &reply);
    if (result)
        return result;
    SysinfoReply parsed{};
    const CapabilityFetcher fetcher = {FetchHeldReply, &reply};
    if (reply.size > CAPABILITY_REPLY_MAX ||
        SysinfoReply_Parse(reply.data, static_cast<uint32_t>(reply.size), &parsed) != OS_OK ||
        CapabilityLookup_Find(nullptr, parsed.model, kOverrideFlags, &fetcher, &identity->capability) != OS_OK)
        result = LEGACY_E_NOT_OPENED;
    LegacyReply_Release(&reply);
    if (result)
        return result;
    memcpy(identity->modelName, parsed.model, sizeof identity->modelName);
    // The family rule rewrites old names to their successors' in place; the device's own name is kept.
    char rewritten[sizeof identity->modelName];
    memcpy(rewritten, parsed.model, sizeof rewritten);
    identity->family = ServerFamily_FromModelName(rewritten, sizeof rewritten);
    return OS_OK;
}

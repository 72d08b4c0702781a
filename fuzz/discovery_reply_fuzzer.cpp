// libFuzzer target: device replies to a discovery search, as they arrive from the LAN.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "discovery/drm_result.h"
#include "discovery/drm_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DeviceRecord record;
    if (DRMWire_ParseReply(data, size, &record) != DRM_OK)
        return 0;
    // A delivered record must hold terminated texts and a usable port whatever the bytes were.
    if (!std::memchr(record.deviceName, 0, sizeof record.deviceName) ||
        !std::memchr(record.ipText, 0, sizeof record.ipText) ||
        !std::memchr(record.modelName, 0, sizeof record.modelName) ||
        !std::memchr(record.shortText, 0, sizeof record.shortText) || std::strlen(record.deviceName) > 40 ||
        std::strlen(record.modelName) > 40 || record.httpPort == 0)
        __builtin_trap();
    return 0;
}

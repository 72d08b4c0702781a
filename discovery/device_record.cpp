#include "discovery/device_record.h"

#include <cstdio>
#include <cstring>

uint32_t DeviceRecord_MobileStreamKind(uint32_t capability) {
    uint32_t kind = (capability >> 16) & 0x7;
    return (kind >= 1 && kind <= 4) ? kind : 0;
}

void DeviceRecord_FormatMac(const uint8_t mac[6], char out[DEVICE_MAC_TEXT_SIZE]) {
    std::snprintf(out, DEVICE_MAC_TEXT_SIZE, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3],
                  mac[4], mac[5]);
}

void DeviceRecord_DisplayModel(const DeviceRecord* record, char out[DEVICE_NAME_SIZE]) {
    // Both fields are fixed arrays filled by the reply parser; strnlen keeps a record that arrived some
    // other way from being read past its end.
    const char* source = record->modelName;
    size_t length = strnlen(record->modelName, DEVICE_MODEL_SIZE - 1);
    if (length == 0) {
        source = record->deviceName;
        length = strnlen(record->deviceName, DEVICE_NAME_SIZE - 1);
        const void* dash = std::memchr(source, '-', length);
        if (dash)
            length = static_cast<size_t>(static_cast<const char*>(dash) - source);
    }
    std::memcpy(out, source, length);
    out[length] = '\0';
}

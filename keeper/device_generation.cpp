#include "keeper/device_generation.h"

#include "brand/brand.h"

bool DeviceGeneration_HasProductLinePrefix(const std::string& text, int line) {
    // An rfind at position 0 works as a starts-with test.
    return text.rfind(brand::kProductLinePrefixes[line], 0) == 0;
}

int32_t DeviceGeneration_FromFirmware(const std::string& firmwareVersion, bool parameterModel) {
    // A version shorter than three characters falls through to the prefix test, and without the
    // prefix it is unknown.
    const char c = firmwareVersion.size() >= 3 ? firmwareVersion[2] : '\0';
    switch (c) {
    case '2':
        return 2;
    case '3':
        return 3;
    case '6':
        return 4;
    case '8':
        return 6;
    default:
        break;
    }
    // The third product line numbers its firmware outside the scheme of the others.
    if (c == '7' || DeviceGeneration_HasProductLinePrefix(firmwareVersion, 2))
        return parameterModel ? 6 : 5;
    if (c == '5')
        return 4;
    return kDeviceGenerationUnknown;
}

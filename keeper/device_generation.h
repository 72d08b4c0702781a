// The device generation, decided from the firmware version text. It selects the DDNS parameter names the
// keeper reads and writes: 4 the "Q7" family, 6 the "Marlow" family, 2, 3 and 5 the general one.
#ifndef SETROVA_KEEPER_DEVICE_GENERATION_H
#define SETROVA_KEEPER_DEVICE_GENERATION_H

#include <cstdint>
#include <string>

// A firmware version that fits no generation.
constexpr int32_t kDeviceGenerationUnknown = 1;

int32_t DeviceGeneration_FromFirmware(const std::string& firmwareVersion, bool parameterModel);

// Whether `text` begins with the two-letter prefix of product line 0, 1 or 2.
bool DeviceGeneration_HasProductLinePrefix(const std::string& text, int line);

#endif

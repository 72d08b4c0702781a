// Reading one device parameter into a text, as the keeper's load and DDNS getters do.
#ifndef SETROVA_KEEPER_DEVICE_PARAMS_H
#define SETROVA_KEEPER_DEVICE_PARAMS_H

#include <cstdint>
#include <string>

#include "devctl/api/server_controller.h"

// Reads `name` into a field of `fieldSize` bytes (the terminator included): a longer value is cut to
// fieldSize - 1 bytes, on a character boundary, and *wasCut (when given) tells so. 0,
// SERVER_E_PARAM_NOT_FOUND when the device lacks the parameter, or the library's code; *value is empty on
// any failure.
int32_t DeviceParams_Read(ServerManager* manager, const char* name, uint32_t fieldSize, std::string* value,
                          bool* wasCut = nullptr);

// Whether a read's result says the device lacks the parameter.
inline bool DeviceParams_IsMissing(int32_t result) {
    return result == SERVER_E_PARAM_NOT_FOUND;
}

#endif

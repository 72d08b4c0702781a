#include "devctl/param/param_model_name.h"

#include <cstring>

#include "base/os_result.h"
#include "devctl/param/param_result.h"
#include "devctl/param/param_store.h"

int32_t ParamModelName_FromStore(const char* text, size_t length, char* modelName, uint32_t modelNameSize) {
    if (modelName == nullptr)
        return OS_E_BAD_ARGUMENT;
    char version[PARAM_FIRMWARE_VERSION_MAX + 1];
    uint32_t size = sizeof(version);
    // The search is a plain substring search, so the short word finds the full system_info_ name; a longer
    // version is read as far as the buffer holds, which is enough for a model name.
    const int32_t found = ParamStore_GetValue(text, length, "firmwareversion", version, &size);
    if ((found != PARAM_OK && found != PARAM_E_VALUE_CUT) || version[0] == '\0' ||
        std::strncmp(version, "N/A", 3) == 0)
        return PARAM_OK;
    size_t modelLength = std::strlen(version);
    const char* firstDash = std::strchr(version, '-');
    const char* secondDash = firstDash != nullptr ? std::strchr(firstDash + 1, '-') : nullptr;
    if (secondDash != nullptr)
        modelLength = static_cast<size_t>(secondDash - version);
    if (modelNameSize == 0)
        return PARAM_E_MODEL_NAME_CUT;
    const bool cut = modelLength >= modelNameSize;
    if (cut)
        modelLength = modelNameSize - 1;
    std::memcpy(modelName, version, modelLength);
    modelName[modelLength] = '\0';
    return cut ? PARAM_E_MODEL_NAME_CUT : PARAM_OK;
}

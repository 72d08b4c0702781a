#include "keeper/device_params.h"

#include <vector>

namespace {

// Large enough for any value a device's parameter list holds, so the value arrives whole and is cut here,
// where the cut is known.
constexpr uint32_t kReadBufferSize = 64 * 1024;

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

int32_t DeviceParams_Read(ServerManager* manager, const char* name, uint32_t fieldSize, std::string* value,
                          bool* wasCut) {
    value->clear();
    if (wasCut)
        *wasCut = false;
    if (fieldSize == 0)
        return SERVER_E_BAD_ARGUMENT;
    std::vector<char> buffer(kReadBufferSize, '\0');
    uint32_t size = kReadBufferSize;
    const int32_t result = ServerManager_GetParamValue(manager, name, buffer.data(), &size);
    if (result != SERVER_OK)
        return result;
    std::string text(buffer.data());
    const size_t room = fieldSize - 1;
    if (text.size() > room) {
        size_t end = room;
        while (end > 0 && IsUtf8Continuation(text[end]))
            --end;
        text.resize(end);
        if (wasCut)
            *wasCut = true;
    }
    *value = std::move(text);
    return SERVER_OK;
}

// libFuzzer target: value lookup in a parameter store of arbitrary text. The first byte picks the name, the
// second the caller's buffer size; the rest is the store as a device might send it. The same text then takes
// a change, which must leave a readable store behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "devctl/param/param_model_name.h"
#include "devctl/param/param_result.h"
#include "devctl/param/param_store.h"

namespace {

const char* const kNames[] = {"system_hostname", "firmwareversion", "network_pppoe_user", "a", "x_y_z"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const char* name = kNames[data[0] % (sizeof(kNames) / sizeof(kNames[0]))];
    const uint32_t bufferSize = data[1] % 64 + 1;
    const char* text = reinterpret_cast<const char*>(data + 2);
    const size_t length = size - 2;

    char value[64];
    uint32_t inOutSize = bufferSize;
    const int32_t result = ParamStore_GetValue(text, length, name, value, &inOutSize);
    if ((result == PARAM_OK || result == PARAM_E_VALUE_CUT) && std::strlen(value) >= bufferSize)
        std::abort(); // the copy must stay inside the caller's buffer
    char model[16];
    ParamModelName_FromStore(text, length, model, data[1] % sizeof(model));

    DeviceHttpStore store{};
    if (ParamStore_Initial(&store) != PARAM_OK || ParamStore_Reserve(&store, length) != PARAM_OK) {
        ParamStore_Release(&store);
        return 0;
    }
    std::memcpy(store.text, text, length);
    store.text[length] = '\0';
    store.length = static_cast<uint32_t>(length);
    if (ParamStore_SetValue(&store, name, "new value", 0) == PARAM_OK) {
        inOutSize = sizeof(value);
        if (ParamStore_GetValue(store.text, store.length, name, value, &inOutSize) != PARAM_OK)
            std::abort(); // a value just set must be found again
    }
    ParamStore_Release(&store);
    return 0;
}

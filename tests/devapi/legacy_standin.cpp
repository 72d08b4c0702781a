#include "tests/devapi/legacy_standin.h"

#include <stdio.h>
#include <string.h>

#include "devctl/param/param_adapter.h"
#include "devctl/param/param_result.h"

namespace standin {

std::string modelName;

namespace {

// The parameter library's connect fills the store; the model name is the legacy one.
int32_t Connect(void* innerManager, char* model, uint32_t size) {
    char ignored[64];
    int32_t result = ParamApi_GetAdapterTable()->Connect(innerManager, ignored, sizeof ignored);
    if (result == 0)
        snprintf(model, size, "%s", modelName.c_str());
    return result;
}

// A legacy device reports no HTTP API version.
int32_t GetValue(void* innerManager, const char* name, char* value, uint32_t* size) {
    if (strcmp(name, "capability_api_httpversion") == 0)
        return PARAM_E_NOT_FOUND;
    return ParamApi_GetAdapterTable()->GetValue(innerManager, name, value, size);
}

ServerAdapterTable MakeTable() {
    ServerAdapterTable table = *ParamApi_GetAdapterTable();
    table.Connect = Connect;
    table.GetValue = GetValue;
    return table;
}

} // namespace

const ServerAdapterTable* LegacyTable() {
    static const ServerAdapterTable table = MakeTable();
    return &table;
}

} // namespace standin

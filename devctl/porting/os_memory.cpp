// Zero-filled heap blocks.
#include "devctl/porting/os_memory.h"

#include <cstdlib>

#include "base/os_result.h"

int32_t OSMemory_Alloc(size_t size, void** outBlock) {
    if (outBlock == nullptr)
        return OS_E_BAD_ARGUMENT;
    // calloc(0) may legitimately return NULL; a caller asking for nothing still gets a block it can free.
    *outBlock = std::calloc(size == 0 ? 1 : size, 1);
    return *outBlock != nullptr ? OS_OK : OS_E_OUT_OF_MEMORY;
}

int32_t OSMemory_Free(void** block) {
    if (block == nullptr)
        return OS_OK;
    std::free(*block);
    *block = nullptr;
    return OS_OK;
}

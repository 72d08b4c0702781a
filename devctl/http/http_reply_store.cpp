#include "devctl/http/http_reply_store.h"

#include <string.h>

#include "base/os_result.h"
#include "devctl/porting/os_memory.h"

int32_t HttpReplyStore_MakeRoom(DeviceHttpStore* store) {
    if (store->text != nullptr && store->capacity - store->length >= HTTP_STORE_PIECE + 1)
        return OS_OK;
    void* grown = nullptr;
    const int32_t result = OSMemory_Alloc((size_t)store->capacity + HTTP_STORE_STEP, &grown);
    if (result != OS_OK)
        return result;
    char* text = static_cast<char*>(grown);
    if (store->text != nullptr)
        memcpy(text, store->text, store->length);
    else
        store->length = 0;
    text[store->length] = '\0';
    void* old = store->text;
    OSMemory_Free(&old);
    store->text = text;
    store->capacity += HTTP_STORE_STEP;
    return OS_OK;
}

void HttpReplyStore_Append(DeviceHttpStore* store, uint32_t bytes) {
    store->length += bytes;
    store->text[store->length] = '\0';
}

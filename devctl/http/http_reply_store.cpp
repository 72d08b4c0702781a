#include "devctl/http/http_reply_store.h"

#include <string.h>

#include "base/os_result.h"
#include "devctl/porting/os_memory.h"

namespace {

// The largest block the store ever needs: the longest body, the one byte that shows a body is longer, the
// NUL.
constexpr uint32_t kLargestCapacity = HTTP_STORE_MAX_BODY + 2;

uint32_t GrownCapacity(uint32_t capacity) {
    if (capacity == 0)
        return HTTP_STORE_FIRST;
    return capacity >= kLargestCapacity / 2 ? kLargestCapacity : capacity * 2;
}

} // namespace

int32_t HttpReplyStore_MakeRoom(DeviceHttpStore* store, uint32_t* outRoom) {
    if (store->text == nullptr) {
        store->capacity = 0;
        store->length = 0;
    }
    // The text is never longer than the largest body plus one byte: Append reports that byte as too large.
    const uint32_t left = HTTP_STORE_MAX_BODY + 1 - store->length;
    const uint32_t room = left < HTTP_STORE_PIECE ? left : HTTP_STORE_PIECE;
    *outRoom = room;
    if (store->text != nullptr && store->capacity - store->length >= room + 1)
        return OS_OK;
    // Doubling always makes room for a piece: HTTP_STORE_FIRST is larger than one, and the largest capacity
    // holds the longest text the store keeps.
    const uint32_t capacity = GrownCapacity(store->capacity);
    void* grown = nullptr;
    const int32_t result = OSMemory_Alloc(capacity, &grown);
    if (result != OS_OK)
        return result;
    char* text = static_cast<char*>(grown);
    if (store->text != nullptr)
        memcpy(text, store->text, store->length);
    text[store->length] = '\0';
    void* old = store->text;
    OSMemory_Free(&old);
    store->text = text;
    store->capacity = capacity;
    return OS_OK;
}

int32_t HttpReplyStore_Append(DeviceHttpStore* store, uint32_t bytes) {
    store->length += bytes;
    store->text[store->length] = '\0';
    return store->length > HTTP_STORE_MAX_BODY ? DEVICE_HTTP_E_REPLY_TOO_LARGE : OS_OK;
}

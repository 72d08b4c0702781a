// The credential cache: a plain list of at most CREDENTIAL_MAX_ENTRIES entries. A full list recycles the
// least recently used entry that no request holds, so a request in flight never loses its nonce count.
#include "devctl/porting/credential_cache.h"

#include <strings.h>

#include <cstring>
#include <new>

#include "base/os_result.h"

struct CredentialCache {
    CredentialEntry entries[CREDENTIAL_MAX_ENTRIES];
    bool occupied[CREDENTIAL_MAX_ENTRIES];
    uint64_t lastUsed[CREDENTIAL_MAX_ENTRIES]; // stamps from `clock`, for choosing what to recycle
    uint64_t clock;
};

namespace {

size_t IndexOf(const CredentialCache* cache, const CredentialEntry* entry) {
    return static_cast<size_t>(entry - cache->entries);
}

// Length of `path` up to and including its last "/" (0 when it has none).
size_t DirectoryLength(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? static_cast<size_t>(slash - path) + 1 : 0;
}

bool SameDirectory(const CredentialEntry& entry, const char* path, size_t directoryLength) {
    return std::strlen(entry.directory) == directoryLength &&
           std::strncmp(entry.directory, path, directoryLength) == 0;
}

// A free slot, else the least recently used one that no request holds, else none.
CredentialEntry* SlotToFill(CredentialCache* cache) {
    CredentialEntry* oldestIdle = nullptr;
    for (size_t i = 0; i < CREDENTIAL_MAX_ENTRIES; ++i) {
        if (!cache->occupied[i])
            return &cache->entries[i];
        if (cache->entries[i].useCount == 0 &&
            (oldestIdle == nullptr || cache->lastUsed[i] < cache->lastUsed[IndexOf(cache, oldestIdle)]))
            oldestIdle = &cache->entries[i];
    }
    return oldestIdle;
}

} // namespace

int32_t CredentialCache_Create(CredentialCache** outCache) {
    if (outCache == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outCache = new (std::nothrow) CredentialCache();
    return *outCache != nullptr ? OS_OK : OS_E_OUT_OF_MEMORY;
}

int32_t CredentialCache_Release(CredentialCache** cache) {
    if (cache == nullptr)
        return OS_E_BAD_ARGUMENT;
    delete *cache;
    *cache = nullptr;
    return OS_OK;
}

CredentialEntry* CredentialCache_Find(CredentialCache* cache, const char* hostKey, const char* path) {
    if (cache == nullptr || hostKey == nullptr || path == nullptr)
        return nullptr;
    // The longest matching directory is the most specific authentication known for the path.
    CredentialEntry* best = nullptr;
    size_t bestLength = 0;
    for (size_t i = 0; i < CREDENTIAL_MAX_ENTRIES; ++i) {
        const CredentialEntry& entry = cache->entries[i];
        const size_t length = std::strlen(entry.directory);
        if (cache->occupied[i] && strcasecmp(entry.hostKey, hostKey) == 0 &&
            std::strncmp(entry.directory, path, length) == 0 && (best == nullptr || length > bestLength)) {
            best = &cache->entries[i];
            bestLength = length;
        }
    }
    if (best != nullptr)
        cache->lastUsed[IndexOf(cache, best)] = ++cache->clock;
    return best;
}

CredentialEntry* CredentialCache_Store(CredentialCache* cache, const char* hostKey, const char* path,
                                       const CredentialEntry* values) {
    if (cache == nullptr || hostKey == nullptr || path == nullptr || values == nullptr)
        return nullptr;
    const size_t directoryLength = DirectoryLength(path);
    // A key or directory that does not fit is refused rather than cut, which could match another host.
    if (std::strlen(hostKey) >= CREDENTIAL_HOST_KEY_SIZE || directoryLength >= CREDENTIAL_DIRECTORY_SIZE)
        return nullptr;

    CredentialEntry* slot = nullptr;
    for (size_t i = 0; i < CREDENTIAL_MAX_ENTRIES && slot == nullptr; ++i) {
        if (cache->occupied[i] && strcasecmp(cache->entries[i].hostKey, hostKey) == 0 &&
            SameDirectory(cache->entries[i], path, directoryLength))
            slot = &cache->entries[i];
    }
    // Replacing keeps the count of requests holding the entry: they still hold it.
    const uint32_t holders = slot != nullptr ? slot->useCount : values->useCount;
    if (slot == nullptr)
        slot = SlotToFill(cache);
    if (slot == nullptr)
        return nullptr;

    *slot = *values;
    std::strcpy(slot->hostKey, hostKey);
    std::memcpy(slot->directory, path, directoryLength);
    slot->directory[directoryLength] = '\0';
    slot->useCount = holders;
    const size_t index = IndexOf(cache, slot);
    cache->occupied[index] = true;
    cache->lastUsed[index] = ++cache->clock;
    return slot;
}

void CredentialCache_Drop(CredentialCache* cache, CredentialEntry* entry) {
    if (cache == nullptr || entry == nullptr || entry < cache->entries ||
        entry >= cache->entries + CREDENTIAL_MAX_ENTRIES)
        return;
    const size_t index = IndexOf(cache, entry);
    cache->occupied[index] = false;
    *entry = CredentialEntry{};
}

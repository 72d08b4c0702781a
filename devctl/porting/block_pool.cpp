// Size-class block pool.
#include "devctl/porting/block_pool.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/os_result.h"

namespace {

// Serves requests of up to BLOCK_POOL_LARGEST bytes from one singly linked free list per size
// class and sends larger ones to calloc. Every block, pooled or not, sits after a BlockHeader
// whose sizeClass lets BlockPool_Free route it back without a size: a class index pushes it onto
// that class's list, and kFromHeap hands it to free. An empty list is refilled by carving a whole
// new chunk, and chunks stay linked on pool->chunks until BlockPool_Release frees them.
constexpr size_t kSmallStep = 8;
constexpr size_t kSmallLimit = 128;
constexpr size_t kLargeStep = 32;
constexpr size_t kSmallClasses = kSmallLimit / kSmallStep;
// 16 classes of 8-byte steps, plus (1024 - 128) / 32 = 28 classes of 32-byte steps, gives 44
// classes.
constexpr size_t kClassCount = kSmallClasses + (BLOCK_POOL_LARGEST - kSmallLimit) / kLargeStep;
constexpr size_t kChunkBytes = 4096;
constexpr size_t kMinBlocksPerChunk = 20;
// Marks a block that calloc served; it can never equal a class index, since indexes stay below
// kClassCount.
constexpr uint32_t kFromHeap = 0xFFFFFFFFu;

// The 8 bytes in front of every block; they keep the block itself 8-byte aligned.
struct BlockHeader {
    uint32_t sizeClass;
    uint32_t unused;
};
static_assert(sizeof(BlockHeader) == 8, "the block header is the 8 bytes the chunk sizes count with");

struct FreeBlock {
    FreeBlock* next;
};

struct Chunk {
    Chunk* next;
    uint64_t alignment; // keeps the first slot 8-byte aligned whatever the pointer size
};

// Size 0 is served as 1 byte, so it gets the 8-byte class 0. For example, 100 maps to (100 + 7) /
// 8 - 1 = 12, a 104-byte block, and 129 maps to 16 + 32 / 32 - 1 = 16, a 160-byte block.
size_t ClassIndex(size_t size) {
    if (size == 0)
        size = 1;
    if (size <= kSmallLimit)
        return (size + kSmallStep - 1) / kSmallStep - 1;
    return kSmallClasses + (size - kSmallLimit + kLargeStep - 1) / kLargeStep - 1;
}

size_t ClassBlockSize(size_t index) {
    if (index < kSmallClasses)
        return (index + 1) * kSmallStep;
    return kSmallLimit + (index - kSmallClasses + 1) * kLargeStep;
}

} // namespace

struct BlockPool {
    FreeBlock* freeLists[kClassCount];
    Chunk* chunks;
};

size_t BlockPool_ClassSize(size_t size) {
    return size > BLOCK_POOL_LARGEST ? 0 : ClassBlockSize(ClassIndex(size));
}

size_t BlockPool_BlocksPerChunk(size_t blockSize) {
    // An 8-byte block gives 4096 / 16 = 256 blocks per chunk. A 1024-byte block gives only 3,
    // which is raised to 20, so large-class chunks grow well past 4096 bytes.
    const size_t fit = kChunkBytes / (blockSize + sizeof(BlockHeader));
    return fit > kMinBlocksPerChunk ? fit : kMinBlocksPerChunk;
}

int32_t BlockPool_Create(BlockPool** outPool) {
    if (outPool == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outPool = new (std::nothrow) BlockPool();
    return *outPool != nullptr ? OS_OK : OS_E_OUT_OF_MEMORY;
}

int32_t BlockPool_Release(BlockPool** pool) {
    if (pool == nullptr)
        return OS_E_BAD_ARGUMENT;
    if (*pool != nullptr) {
        for (Chunk* chunk = (*pool)->chunks; chunk != nullptr;) {
            Chunk* next = chunk->next;
            std::free(chunk);
            chunk = next;
        }
        delete *pool;
        *pool = nullptr;
    }
    return OS_OK;
}

namespace {

// Carves a new chunk into blocks of one class and puts them all on its free list.
bool Refill(BlockPool* pool, size_t index) {
    const size_t blockSize = ClassBlockSize(index);
    const size_t stride = blockSize + sizeof(BlockHeader);
    const size_t count = BlockPool_BlocksPerChunk(blockSize);
    // The Chunk link sits in front of the slots, and each slot is a header followed by its block.
    auto* chunk = static_cast<Chunk*>(std::malloc(sizeof(Chunk) + count * stride));
    if (chunk == nullptr)
        return false;
    chunk->next = pool->chunks;
    pool->chunks = chunk;
    auto* slot = reinterpret_cast<uint8_t*>(chunk + 1);
    // Each slot is pushed onto the head of the list, so the last slot carved is handed out first.
    for (size_t i = 0; i < count; ++i, slot += stride) {
        reinterpret_cast<BlockHeader*>(slot)->sizeClass = static_cast<uint32_t>(index);
        auto* block = reinterpret_cast<FreeBlock*>(slot + sizeof(BlockHeader));
        block->next = pool->freeLists[index];
        pool->freeLists[index] = block;
    }
    return true;
}

} // namespace

int32_t BlockPool_Alloc(BlockPool* pool, size_t size, void** outBlock) {
    if (pool == nullptr || outBlock == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outBlock = nullptr;
    if (size > BLOCK_POOL_LARGEST) {
        // calloc zero-fills the memory, so heap blocks match the zeroed pooled blocks.
        auto* header = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + size));
        if (header == nullptr)
            return OS_E_OUT_OF_MEMORY;
        header->sizeClass = kFromHeap;
        *outBlock = header + 1;
        return OS_OK;
    }
    const size_t index = ClassIndex(size);
    // A chunk is carved only when the list is empty. If malloc fails, the free list is left
    // unchanged.
    if (pool->freeLists[index] == nullptr && !Refill(pool, index))
        return OS_E_OUT_OF_MEMORY;
    FreeBlock* block = pool->freeLists[index];
    pool->freeLists[index] = block->next;
    // This also clears the free-list link that the block kept in its first bytes.
    std::memset(block, 0, ClassBlockSize(index));
    *outBlock = block;
    return OS_OK;
}

void BlockPool_Free(BlockPool* pool, void** block) {
    if (pool == nullptr || block == nullptr || *block == nullptr)
        return;
    BlockHeader* header = static_cast<BlockHeader*>(*block) - 1;
    if (header->sizeClass == kFromHeap) {
        std::free(header);
    } else {
        auto* freed = static_cast<FreeBlock*>(*block);
        freed->next = pool->freeLists[header->sizeClass];
        pool->freeLists[header->sizeClass] = freed;
    }
    *block = nullptr;
}

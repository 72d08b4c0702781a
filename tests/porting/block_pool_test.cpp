// The block pool's size classes and block reuse.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "devctl/porting/block_pool.h"

namespace {

// Each size rounds up to the next class, by 8 up to 128 and by 32 above it: 9 becomes 16 and 129
// becomes 160, while 1025 yields 0, since it lies above every class.
TEST(BlockPool, SizeClassesStepBy8UpTo128ThenBy32) {
    const struct {
        size_t size, blockSize;
    } cases[] = {{0, 8},     {1, 8},     {8, 8},       {9, 16},      {127, 128}, {128, 128},
                 {129, 160}, {161, 192}, {1023, 1024}, {1024, 1024}, {1025, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.blockSize, BlockPool_ClassSize(c.size)) << c.size;
}

TEST(BlockPool, AChunkHolds4096BytesWorthOfBlocksAndAtLeast20) {
    EXPECT_EQ(256u, BlockPool_BlocksPerChunk(8));   // 4096 / 16
    EXPECT_EQ(30u, BlockPool_BlocksPerChunk(128));  // 4096 / 136
    EXPECT_EQ(20u, BlockPool_BlocksPerChunk(192));  // 4096 / 200 is 20
    EXPECT_EQ(20u, BlockPool_BlocksPerChunk(1024)); // 3 would fit; the floor is 20
}

// For 24, a class with 4096 / (24 + 8) = 128 blocks per chunk, 300 allocations span three chunks,
// so the pool has to add chunks while keeping every address distinct.
TEST(BlockPool, BlocksAreDistinctZeroFilledAndReusedAfterFree) {
    BlockPool* pool = nullptr;
    ASSERT_EQ(0, BlockPool_Create(&pool));
    // More blocks than one chunk holds, of a small and of a heap-served size.
    for (size_t size : {size_t{24}, size_t{4000}}) {
        std::set<void*> blocks;
        for (int i = 0; i < 300; ++i) {
            void* block = nullptr;
            ASSERT_EQ(0, BlockPool_Alloc(pool, size, &block));
            const auto* bytes = static_cast<const uint8_t*>(block);
            for (size_t b = 0; b < size; ++b)
                ASSERT_EQ(0, bytes[b]);
            // Filling each block with 0xAB means a block that is handed out again shows whether
            // Alloc zeroes it before reuse, which is checked after the second Alloc.
            std::memset(block, 0xAB, size);
            EXPECT_TRUE(blocks.insert(block).second);
        }
        void* freed = *blocks.begin();
        // Free is given a copy, so `freed` keeps the address for comparison while `cleared` shows
        // that Free nulls the caller's pointer.
        void* cleared = freed;
        BlockPool_Free(pool, &cleared);
        EXPECT_EQ(nullptr, cleared);
        void* again = nullptr;
        ASSERT_EQ(0, BlockPool_Alloc(pool, size, &again));
        // Only sizes served from a class promise the same address back; a 4000-byte block may come
        // back anywhere.
        if (size <= BLOCK_POOL_LARGEST) {
            EXPECT_EQ(freed, again) << "a freed block goes back to its class";
        }
        EXPECT_EQ(0, static_cast<uint8_t*>(again)[0]);
        blocks.erase(freed);
        blocks.insert(again);
        // The loop variable is a copy, so the set keeps its addresses while each copy is nulled.
        for (void* block : blocks)
            BlockPool_Free(pool, &block);
    }
    BlockPool_Release(&pool);
    EXPECT_EQ(nullptr, pool);
}

} // namespace

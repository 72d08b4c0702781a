/* A pool of small zero-filled blocks, one free list per size class, so that the service's many short-lived
 * small objects do not each go to the heap.
 *
 * Sizes are rounded up to multiples of 8 bytes up to 128 bytes, and to multiples of 32 up to
 * BLOCK_POOL_LARGEST; larger requests go to the heap. A class takes its blocks from chunks of
 * 4096 / (block size + 8) blocks, at least 20; the 8 bytes in front of each block name its class, so
 * BlockPool_Free needs no size. Chunks return to the heap only when the pool is released.
 *
 * BlockPool_Create makes the pool into an out pointer; BlockPool_Release frees it with every chunk (blocks
 * still out become invalid) and clears the pointer. Not thread-safe: its owner holds a lock around it. */
#ifndef SETROVA_BLOCK_POOL_H
#define SETROVA_BLOCK_POOL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BLOCK_POOL_LARGEST 1024

typedef struct BlockPool BlockPool;

int32_t BlockPool_Create(BlockPool** outPool);
int32_t BlockPool_Release(BlockPool** pool);

/* A zero-filled block of at least `size` bytes; 0x80000002 when out of memory. */
int32_t BlockPool_Alloc(BlockPool* pool, size_t size, void** outBlock);
/* Returns the block to its class (or to the heap) and clears the pointer; NULL is allowed. */
void BlockPool_Free(BlockPool* pool, void** block);

/* The block size of the class that serves `size` (0 for sizes the heap serves). */
size_t BlockPool_ClassSize(size_t size);
/* Blocks per chunk for a block size. */
size_t BlockPool_BlocksPerChunk(size_t blockSize);

#ifdef __cplusplus
}
#endif

#endif

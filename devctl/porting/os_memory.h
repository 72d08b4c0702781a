/* Zero-filled heap blocks. A block allocated with OSMemory_Alloc is freed with OSMemory_Free, which also
 * clears the caller's pointer. */
#ifndef SETROVA_OS_MEMORY_H
#define SETROVA_OS_MEMORY_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0, 0x80000002 when out of memory, 0x80000003 without an out pointer. */
int32_t OSMemory_Alloc(size_t size, void** outBlock);
/* Frees *block if set and clears it; 0. */
int32_t OSMemory_Free(void** block);

#ifdef __cplusplus
}
#endif

#endif

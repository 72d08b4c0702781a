/* Growing the parameter layer's reply store while a body is read into it. */
#ifndef SETROVA_HTTP_REPLY_STORE_H
#define SETROVA_HTTP_REPLY_STORE_H

#include <stdint.h>

#include "devctl/http/device_http.h"

#define HTTP_STORE_PIECE 1024 /* a body is read in pieces of at most this many bytes */
#define HTTP_STORE_STEP 20480 /* the store grows by this many bytes at a time */

/* Makes room for one more piece and the NUL after it: when fewer than HTTP_STORE_PIECE + 1 bytes are free,
 * the text is copied into a block HTTP_STORE_STEP bytes larger (from OSMemory_Alloc, so the owner frees it
 * with OSMemory_Free) and the old block is freed. The text stays NUL-terminated. 0, or 0x80000002 with the
 * store unchanged. */
int32_t HttpReplyStore_MakeRoom(DeviceHttpStore* store);

/* Counts `bytes` just read at the end of the text and terminates it again. */
void HttpReplyStore_Append(DeviceHttpStore* store, uint32_t bytes);

#endif

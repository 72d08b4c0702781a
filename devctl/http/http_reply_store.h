/* Growing the parameter layer's reply store while a body is read into it. */
#ifndef SETROVA_HTTP_REPLY_STORE_H
#define SETROVA_HTTP_REPLY_STORE_H

#include <stdint.h>

#include "devctl/http/device_http.h"

#define HTTP_STORE_PIECE 1024                  /* a body is read in pieces of at most this many bytes */
#define HTTP_STORE_FIRST 20480                 /* the first capacity; each growth doubles it */
#define HTTP_STORE_MAX_BODY (8u * 1024 * 1024) /* the longest body the store takes */

/* Makes room for the next piece and the NUL after it, and gives in *outRoom how many bytes that piece may
 * have: HTTP_STORE_PIECE, or fewer near the limit, where the store still takes one byte past
 * HTTP_STORE_MAX_BODY so that a body over the limit is seen. When the piece and its NUL do not fit, the text
 * is copied into a block twice as large (HTTP_STORE_FIRST bytes the first time, never more than
 * HTTP_STORE_MAX_BODY + 2) from OSMemory_Alloc, so the owner frees it with OSMemory_Free, and the old block
 * is freed: a body of n bytes moves about log2(n / HTTP_STORE_FIRST) times. The text stays NUL-terminated.
 * 0, or 0x80000002 with the store unchanged. */
int32_t HttpReplyStore_MakeRoom(DeviceHttpStore* store, uint32_t* outRoom);

/* Counts `bytes` just read at the end of the text and terminates it again. DEVICE_HTTP_E_REPLY_TOO_LARGE
 * once the text is longer than HTTP_STORE_MAX_BODY. */
int32_t HttpReplyStore_Append(DeviceHttpStore* store, uint32_t bytes);

#endif

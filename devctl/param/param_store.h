/* The parameter store: a verbatim copy of the device's last complete getparam reply, one line per parameter
 * (name='value' CR LF), NUL-terminated, in the device HTTP client's growing store record so that a reply can
 * be received straight into it. Every read is answered from it and every set edits it in place.
 *
 * The text is outside input: every search is bounded by the store's length, never by a NUL, and a value
 * without its closing quote runs to the end of the text.
 *
 * ParamStore_Initial allocates the first 20480 bytes into a zeroed record; ParamStore_Release frees the
 * text and zeroes the record again. */
#ifndef SETROVA_PARAM_STORE_H
#define SETROVA_PARAM_STORE_H

#include <stddef.h>
#include <stdint.h>

#include "devctl/http/device_http.h"

#ifdef __cplusplus
extern "C" {
#endif

#define PARAM_STORE_STEP 20480 /* first capacity, and the step it grows by */

int32_t ParamStore_Initial(DeviceHttpStore* store);
void ParamStore_Release(DeviceHttpStore* store);
/* Empties the text, keeping the capacity. */
void ParamStore_Clear(DeviceHttpStore* store);
/* Grows the store in steps of 20480 bytes (into a new buffer; the old one is freed) until it holds its
 * text, extraBytes more and the NUL. 0x80000002 when out of memory. */
int32_t ParamStore_Reserve(DeviceHttpStore* store, size_t extraBytes);
/* 1 when text occurs anywhere in the store, else 0. */
int ParamStore_Contains(const DeviceHttpStore* store, const char* text);

/* Copies the value of fullName into value. *inOutSize is the buffer's size in bytes on the way in and the
 * value's full length in UTF-16 units on the way out. The value is the text after the first "fullName='"
 * up to the next "'" CR LF. When it does not fit (size - 1 UTF-16 units, and size - 1 bytes so that the
 * UTF-8 copy stays inside the buffer), whole characters are copied as far as they fit and the result is
 * 0x80080013. 0x80080012 when the name is absent; 0x80000003 for a missing buffer or a zero size. */
int32_t ParamStore_GetValue(const char* text, size_t length, const char* fullName, char* value,
                            uint32_t* inOutSize);
/* Replaces the value of fullName by value (unescaped), keeping the rest of the text. A name the store lacks
 * gives 0x80080012 when mustExist is set; otherwise an entry with an empty value is first inserted in front
 * of the entry holding the first occurrence of the name's longest group prefix (the name with its last
 * "_word" removed, then the next, ...), or appended when no prefix occurs. 0x80000002 when out of memory;
 * the store is then unchanged. */
int32_t ParamStore_SetValue(DeviceHttpStore* store, const char* fullName, const char* value, int mustExist);

#ifdef __cplusplus
}
#endif

#endif

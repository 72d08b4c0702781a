/* Base64 with the standard alphabet and "=" padding (RFC 4648), for Basic credentials. */
#ifndef SETROVA_HTTP_BASE64_H
#define SETROVA_HTTP_BASE64_H

#include <stddef.h>
#include <stdint.h>

/* Writes the encoding of data[0..length) and a NUL into out; returns the number of characters, or 0 when
 * out (outSize bytes) cannot hold them and their NUL (out is then left empty). */
size_t HttpBase64_Encode(const uint8_t* data, size_t length, char* out, size_t outSize);

#endif

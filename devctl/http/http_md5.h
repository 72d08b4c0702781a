/* MD5 as lower-case hexadecimal, the form every Digest value takes. */
#ifndef SETROVA_HTTP_MD5_H
#define SETROVA_HTTP_MD5_H

#include <stddef.h>

#define HTTP_MD5_HEX_SIZE 33 /* 32 digits and a NUL */

/* The digest of data[0..length) as 32 lower-case hexadecimal digits and a NUL. */
void HttpMd5_Hex(const void* data, size_t length, char out[HTTP_MD5_HEX_SIZE]);

#endif

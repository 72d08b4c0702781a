// MD5 comes from libcrypto's EVP interface rather than a hand-written copy of the algorithm.
#include "devctl/http/http_md5.h"

#include <openssl/evp.h>

void HttpMd5_Hex(const void* data, size_t length, char out[HTTP_MD5_HEX_SIZE]) {
    static const char kDigits[] = "0123456789abcdef";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (!EVP_Digest(data, length, digest, &digestLength, EVP_md5(), nullptr) || digestLength != 16) {
        // Only a libcrypto without MD5 gets here; an empty value makes the server refuse the credentials.
        out[0] = '\0';
        return;
    }
    for (unsigned int i = 0; i < 16; ++i) {
        out[2 * i] = kDigits[digest[i] >> 4];
        out[2 * i + 1] = kDigits[digest[i] & 0x0F];
    }
    out[32] = '\0';
}

/* What a complete response header means for the request: success, a retry with (other) credentials, or a
 * failure code; and which credential-cache entries are to be dropped. */
#ifndef SETROVA_HTTP_STATUS_H
#define SETROVA_HTTP_STATUS_H

#include <stdint.h>

#include "devctl/http/http_credentials.h"

typedef struct HttpStatusOutcome {
    uint32_t status; /* the three digits, 0 without a status line */
    int32_t result;  /* 0 (200), DEVICE_HTTP_RETRY_WITH_CREDENTIALS, or a DEVICE_HTTP_E_ code */
    int dropDeviceEntry;
    int dropProxyEntry;
} HttpStatusOutcome;

/* Evaluates the header of a response. A 401 or 407 updates the kind and challenge of the side that asked:
 * a retry follows when the kind asked for differs from the one just tried, or when a Digest nonce was stale
 * (once per request and side), or when the device refused Digest values taken from the credential cache
 * (the caller drops that entry, so this happens once per request); asking again for the same kind means the
 * credentials were refused. */
HttpStatusOutcome HttpStatus_Evaluate(const char* header, int viaProxy, HttpAuthSide* device,
                                      HttpAuthSide* proxy);

#endif

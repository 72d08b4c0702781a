/* The legacy transport: blocking HTTP and FTP requests to a device of the legacy families, on libcurl.
 *
 * Every call blocks the calling thread until the request ends or the ServerInfo's time-out (timeoutMs, or
 * LEGACY_DEFAULT_TIMEOUT_MS when 0) has run out; nothing is left open when it returns. HTTP goes to the
 * ServerInfo's host and HTTP port with the agent text "asynchttp" and its user and password, in Basic or
 * Digest as the device asks; it never goes through a proxy. The results:
 *   0                            HTTP 200 / the FTP transfer completed
 *   LEGACY_TRANSPORT_E_AUTH      HTTP 401 or 407, or the FTP server refused the login
 *   LEGACY_TRANSPORT_E_TIMEOUT   the time-out ran out, also while a device kept refusing the HTTP connection
 *                                (that is retried until then: a device that is starting up refuses at first)
 *   LEGACY_TRANSPORT_E_NOT_FOUND HTTP 404, or the FTP server has no such file
 *   LEGACY_TRANSPORT_E_STATUS    any other HTTP status, or a transfer that failed otherwise
 *   LEGACY_TRANSPORT_E_OPEN      the transport could not be set up, or the FTP connection was refused
 *   LEGACY_TRANSPORT_E_REQUEST   the host or path does not make a valid URL
 *   LEGACY_E_NO_MEMORY           the reply is larger than LEGACY_REPLY_MAX, or memory ran out
 *   LEGACY_E_NOT_OPENED          the local file of an upload cannot be read
 *   OS_E_BAD_ARGUMENT            a missing argument, or a CR, LF or NUL in a text that would reach an FTP
 *                                command line (user, password, file name)
 *
 * The password goes to the device in its authorisation and nowhere else: no trace holds it. */
#ifndef SETROVA_LEGACY_TRANSPORT_H
#define SETROVA_LEGACY_TRANSPORT_H

#include <stddef.h>
#include <stdint.h>

#include "devctl/adapter/server_types.h"
#include "devctl/legacy/legacy_result.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LEGACY_DEFAULT_TIMEOUT_MS 45000u
#define LEGACY_REPLY_MAX (1u << 20) /* bytes of one reply body or fetched file */

/* A reply body or fetched file: `size` bytes at `data`, followed by a NUL. LegacyReply_Release frees the
 * bytes and zeroes the record. */
typedef struct LegacyReply {
    char* data;
    size_t size;
} LegacyReply;

void LegacyReply_Release(LegacyReply* reply);

/* GET `path` (with its leading "/" and an optional "?query"), or POST `postBody` to it when postBody is
 * not NULL. On success *outReply holds the body; on failure it is left zeroed. */
int32_t LegacyTransport_HttpRequest(const ServerInfo* info, const char* path, const char* postBody,
                                    LegacyReply* outReply);

/* Fetches `remoteName` from the FTP server at the ServerInfo's host and `port` into *outReply. */
int32_t LegacyTransport_FtpGet(const ServerInfo* info, uint32_t port, const char* remoteName,
                               LegacyReply* outReply);

/* Sends the local file `localPath` to the FTP server at the ServerInfo's host and `port` as `remoteName`. */
int32_t LegacyTransport_FtpPut(const ServerInfo* info, uint32_t port, const char* localPath,
                               const char* remoteName);

#ifdef __cplusplus
}
#endif

#endif

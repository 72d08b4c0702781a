/* A CGI command to a legacy device over the legacy transport. */
#ifndef SETROVA_LEGACY_COMMAND_H
#define SETROVA_LEGACY_COMMAND_H

#include <stdint.h>

#include "devctl/adapter/server_types.h"
#include "devctl/legacy/legacy_result.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Sends `url` (the path and an optional "?query") to the device of `info`: a GET, or with `post` a POST of
 * the query as the body. With a reply buffer (NULL: the body is dropped) the body is copied into it,
 * NUL-terminated, and *inOutSize set to the bytes copied; a body that fills the buffer gives
 * LEGACY_MORE_DATA with as much as fits. The transport's codes otherwise (legacy_transport.h). */
int32_t LegacyCommand_Send(const ServerInfo* info, const char* url, int post, char* reply, uint32_t* inOutSize);

#ifdef __cplusplus
}
#endif

#endif

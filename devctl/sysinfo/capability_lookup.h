/* The capability lookup of a legacy model: the cached record from "Data.xml", or else one built from the
 * device's system-information reply and the product's legacy model table, and cached.
 *
 * The device is reached only through the caller's fetch function, which holds the connection settings
 * (the legacy library implements it with its transport), so this module sends nothing itself. */
#ifndef SETROVA_CAPABILITY_LOOKUP_H
#define SETROVA_CAPABILITY_LOOKUP_H

#include <stdint.h>

#include "devctl/sysinfo/capability_cache.h"

#ifdef __cplusplus
extern "C" {
#endif

#define CAPABILITY_SYSINFO_PATH "/cgi-bin/sysinfo.cgi"
#define CAPABILITY_REPLY_MAX 65536u /* bytes of a system-information reply the lookup accepts */

/* Which of the reply's values replace the legacy model table's (the caller's flag bits). */
#define CAPABILITY_OVERRIDE_VIDEO_PATH 0x8u     /* "VideoUrl" from "RTSPAccessName" */
#define CAPABILITY_OVERRIDE_CAMERA_COUNT 0x100u /* "CamNum" from "CameraNumber" */
#define CAPABILITY_OVERRIDE_INPUT_COUNT 0x400u  /* "DiNum" from "DINumber" */
#define CAPABILITY_OVERRIDE_OUTPUT_COUNT 0x800u /* "DoNum" from "DONumber" */
#define CAPABILITY_OVERRIDE_VIDEO_CODEC 0x1000u /* "VideoCodec" from "VideoCodec" */
#define CAPABILITY_OVERRIDE_AUDIO_CODEC 0x2000u /* "AudioCodec" from "AudioCodec" */

/* Fetches `path` from the device with a GET and copies the whole reply body into `buffer`, which holds
 * *size bytes; sets *size to the body's length. Returns 0, or any non-zero code when the request failed
 * or the body does not fit (the lookup then fails). */
typedef int32_t (*CapabilityFetchFunction)(void* context, const char* path, char* buffer, uint32_t* size);

typedef struct CapabilityFetcher {
    CapabilityFetchFunction fetch;
    void* context; /* handed to fetch, untouched */
} CapabilityFetcher;

/* Fills *record for `modelName`.
 * 1. The model's element of "Data.xml" in `folder` (as CapabilityCache_Read), when it has one.
 * 2. Else, when `fetcher` is not NULL, the device's reply to CAPABILITY_SYSINFO_PATH: its "Model" must
 *    begin with the same six characters as modelName. The record is the legacy model table's for the
 *    model line, with the reply's values in the fields whose CAPABILITY_OVERRIDE_* bit is set in
 *    `overrideFlags` and which the reply gave (a video path over CAPABILITY_PATH_MAX characters is not
 *    taken), and the model prefix as ServerName. It is written to "Data.xml" for the next lookup; a
 *    failed write costs only a fetch next time.
 * 0 with *record filled; OS_FAIL when the model is not cached and no fetcher is given, the fetch fails,
 * the reply is rejected (SysinfoReply_Parse) or names another model, or an argument is missing. */
int32_t CapabilityLookup_Find(const char* folder, const char* modelName, uint32_t overrideFlags,
                              const CapabilityFetcher* fetcher, CapabilityRecord* record);

#ifdef __cplusplus
}
#endif

#endif

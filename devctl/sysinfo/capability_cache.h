/* The capability cache "Data.xml": what a legacy model's system-information reply and the built-in legacy
 * model table said, kept per model so that a model is asked only once.
 *
 * The file holds a root element "sysinfodat" (schemaversion="1.0") with one child per model, named by the
 * model prefix (the first six characters of the model name); that child holds one element per field of
 * CapabilityRecord, in the order of the record. Numbers are written in decimal.
 *
 * Every read and write holds the named mutex 111111 (waiting at most 30000 ms), so processes sharing the
 * file never see or leave half an update. The record is a plain value: nothing here allocates for the
 * caller. */
#ifndef SETROVA_CAPABILITY_CACHE_H
#define SETROVA_CAPABILITY_CACHE_H

#include <stdint.h>

#include "devctl/sysinfo/xml_result.h"

#ifdef __cplusplus
extern "C" {
#endif

#define CAPABILITY_FILE_NAME "Data.xml"
#define CAPABILITY_MUTEX_NUMBER 111111u
#define CAPABILITY_MUTEX_WAIT_MS 30000u
#define CAPABILITY_MODEL_PREFIX_LENGTH 6
#define CAPABILITY_PATH_MAX 40  /* characters of a CGI path */
#define CAPABILITY_VSIZE_MAX 31 /* characters of the default video size */

typedef char CapabilityPath[CAPABILITY_PATH_MAX + 1];

typedef struct CapabilityRecord {
    char serverName[CAPABILITY_MODEL_PREFIX_LENGTH + 1]; /* "ServerName": the model prefix */
    int32_t camNum;                                      /* "CamNum": cameras */
    int32_t comNum;                                      /* "ComNum": serial ports */
    int32_t diNum;                                       /* "DiNum": digital inputs */
    int32_t doNum;                                       /* "DoNum": digital outputs */
    int32_t videoCodec;                                  /* "VideoCodec" */
    int32_t audioCodec;                                  /* "AudioCodec" */
    CapabilityPath videoUrl;                             /* "VideoUrl" */
    CapabilityPath rxUrl;                                /* "RxUrl": receive */
    CapabilityPath txUrl;                                /* "TxUrl": transmit */
    CapabilityPath quadUrl;                              /* "QuadUrl": quad view */
    CapabilityPath ptzUrl;                               /* "PtzUrl" */
    CapabilityPath recallUrl;                            /* "RecallUrl": preset recall */
    CapabilityPath presetUrl;                            /* "PresetUrl" */
    CapabilityPath getDiUrl;                             /* "GetDiUrl": get input */
    CapabilityPath setDoUrl;                             /* "SetDoUrl": set output */
    CapabilityPath uartUrl;                              /* "UartUrl": serial */
    int32_t mdWinNum;                                    /* "MDWinNum": motion windows */
    char defaultVSize[CAPABILITY_VSIZE_MAX + 1];         /* "DefaultVSize": default video size */
    int32_t defaultQuality;                              /* "DefaultQuality" */
    int32_t defaultProtocol;                             /* "DefaultProtocol" */
    int32_t defaultMediaType;                            /* "DefaultMediaType" */
    int32_t flag;                                        /* "Flag" */
} CapabilityRecord;

/* The folder argument: NULL for the program's state directory, "" for the current folder, else a folder. */

/* Fills *record from the element of the model prefix of modelName. 0 when found; -1 when the model is not
 * cached, the file is missing or unreadable, or the mutex could not be had in time. */
int32_t CapabilityCache_Read(const char* folder, const char* modelName, CapabilityRecord* record);
/* Writes *record under its serverName, replacing the model's element if there is one; a missing or
 * unreadable file is started afresh. The file is replaced whole (written beside it, then renamed), so a
 * crash never leaves half a file. -1 on any failure, including a serverName that is not 1 to 6 letters,
 * digits, "-", "_" or ".". */
int32_t CapabilityCache_Write(const char* folder, const CapabilityRecord* record);

#ifdef __cplusplus
}
#endif

#endif

/* The system-information reply of a legacy device ("/cgi-bin/sysinfo.cgi"): lines of the form Key=Value.
 *
 * The "Model" line is required and read first: its value must name a legacy model line of the product's
 * table (brand/legacy_models.h), else the whole reply is rejected. The other recognised keys are read
 * into the record with their kinds and limits; what a reply left out keeps its zero value and its bit in
 * `present` clear.
 *
 * How much is taken from the device: a line ends at LF (a CR before it is dropped) and splits at its first
 * "=". A line whose key is over SYSINFO_KEY_MAX characters or whose value is over SYSINFO_VALUE_MAX
 * characters is skipped whole, and so is a text over its field's limit and a number that is no decimal
 * 32-bit integer: a value is taken whole or not at all, never cut. A key is recognised only when it is
 * the whole key; "Preset" and "PTZEnabled" take exactly one digit after the key, their index. The first
 * line of a key counts; later ones are ignored. */
#ifndef SETROVA_SYSINFO_REPLY_H
#define SETROVA_SYSINFO_REPLY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SYSINFO_KEY_MAX 24
#define SYSINFO_VALUE_MAX 300
#define SYSINFO_SHORT_TEXT_MAX 32   /* "HostName", "Location", each "Preset" */
#define SYSINFO_ACCESS_NAME_MAX 256 /* "RTSPAccessName" */
#define SYSINFO_INDEXED_COUNT 10    /* "Preset0" to "Preset9", "PTZEnabled0" to "PTZEnabled9" */

/* Bits of SysinfoReply.present: which keys the reply gave. */
#define SYSINFO_HAS_HOST_NAME 0x1u
#define SYSINFO_HAS_LOCATION 0x2u
#define SYSINFO_HAS_CAP_VERSION 0x4u
#define SYSINFO_HAS_EVENT 0x8u
#define SYSINFO_HAS_RTSP_PORT 0x10u
#define SYSINFO_HAS_RTSP_ACCESS_NAME 0x20u
#define SYSINFO_HAS_CAMERA_NUMBER 0x40u
#define SYSINFO_HAS_UART_NUMBER 0x80u
#define SYSINFO_HAS_DI_NUMBER 0x100u
#define SYSINFO_HAS_DO_NUMBER 0x200u
#define SYSINFO_HAS_VIDEO_CODEC 0x400u
#define SYSINFO_HAS_AUDIO_CODEC 0x800u
#define SYSINFO_HAS_MOTION_METHOD 0x1000u
#define SYSINFO_HAS_STREAMING_PROTOCOL 0x2000u

/* A number list ("1,2,4") is kept as a mask: bit n for each listed number n from 0 to 31. */
typedef struct SysinfoReply {
    char model[SYSINFO_VALUE_MAX + 1];         /* "Model" */
    char hostName[SYSINFO_SHORT_TEXT_MAX + 1]; /* "HostName" */
    char location[SYSINFO_SHORT_TEXT_MAX + 1]; /* "Location" */
    int32_t capVersionMajor;                   /* "CapVersion", major.minor */
    int32_t capVersionMinor;
    int32_t event;                                                  /* "Event" */
    int32_t rtspPort;                                               /* "RTSPPort" */
    char rtspAccessName[SYSINFO_ACCESS_NAME_MAX + 1];               /* "RTSPAccessName" */
    char preset[SYSINFO_INDEXED_COUNT][SYSINFO_SHORT_TEXT_MAX + 1]; /* "Preset<digit>" */
    uint32_t presetPresent;                                         /* bit n: "Preset<n>" given */
    int32_t ptzEnabled[SYSINFO_INDEXED_COUNT];                      /* "PTZEnabled<digit>" */
    uint32_t ptzEnabledPresent;                                     /* bit n: "PTZEnabled<n>" given */
    int32_t cameraNumber;                                           /* "CameraNumber" */
    int32_t uartNumber;                                             /* "UartNumber" */
    int32_t diNumber;                                               /* "DINumber" */
    int32_t doNumber;                                               /* "DONumber" */
    uint32_t videoCodecs;                                           /* "VideoCodec" */
    uint32_t audioCodecs;                                           /* "AudioCodec" */
    int32_t motionDetectionMethod;                                  /* "MotionDetectionMethod" */
    uint32_t streamingProtocols;                                    /* "StreamingProtocol" */
    uint32_t present;                                               /* SYSINFO_HAS_* */
} SysinfoReply;

/* Parses `length` bytes of `text` (no NUL needed) into *reply, which is cleared first. 0 when the reply
 * has a "Model" line naming a known legacy model line; OS_FAIL when it has none, or names another model,
 * or an argument is missing. */
int32_t SysinfoReply_Parse(const char* text, uint32_t length, SysinfoReply* reply);

#ifdef __cplusplus
}
#endif

#endif

/* The firmware upgrade of one device: learn the device's FTP port over HTTP, identify the firmware file,
 * prepare the files to send in a private temporary folder, log in to the device's FTP server, remove the old
 * files, upload the new ones, ask the device to restart when the firmware came as a package of type 2, and
 * wait until it has gone down and come back. Every step is reported to the progress callback. A legacy
 * device (its information read from a config.ini naming a legacy model line) takes the file whole and is
 * restarted its own way (upgrade/legacy_upgrade.h).
 *
 * A context serves one device from one thread: UpgradeLib_Initial, UpgradeLib_Connect, one or more
 * UpgradeLib_Upgrade runs, UpgradeLib_Release. Every function returns 0 or a code of upgrade/upgrade_result.h
 * or of the layers below. */
#ifndef SETROVA_UPGRADE_LIB_H
#define SETROVA_UPGRADE_LIB_H

#include <stdint.h>

#include "devctl/porting/async_service.h"
#include "upgrade/upgrade_result.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UPGRADE_LIB_VERSION 0x05000103u
#define UPGRADE_DEFAULT_TIMEOUT_MS 120000u

/* Progress steps: the code passed to the progress callback. */
#define UPGRADE_STEP_UNPACK 1
#define UPGRADE_STEP_FTP_CONNECT 2
#define UPGRADE_STEP_REMOVE 3
#define UPGRADE_STEP_UPLOAD_BEGIN 6
#define UPGRADE_STEP_UPLOADING 7   /* value: bytes of the piece just sent */
#define UPGRADE_STEP_RESTART 8
#define UPGRADE_STEP_REBOOT 9
#define UPGRADE_STEP_REBOOTING 10
#define UPGRADE_STEP_BACK 11       /* the device answers again */
#define UPGRADE_STEP_SIZING 13
#define UPGRADE_STEP_TOTAL_SIZE 14 /* value: bytes of all files to send */
#define UPGRADE_STEP_CHECKING 17
#define UPGRADE_STEP_AWAIT_REPLY 20

/* The status text of a step ("Unpack file", ...); "" for the steps reported without a text. Never NULL. */
const char* UpgradeStep_Text(int32_t step);

/* step: a UPGRADE_STEP_ code, or a failure code when a file could not be sent (text: its remote folder and
 * name). Called on the thread of UpgradeLib_Upgrade or on the FTP client's service thread. */
typedef void (*UpgradeProgressCallback)(void* userData, int32_t step, uint32_t value, const char* text);

/* Connection settings (UpgradeLib_Connect). */
typedef struct UpgradeConnectSettings {
    char address[64]; /* dotted IPv4 text */
    char user[64];
    char password[65];
    uint32_t httpPort;
} UpgradeConnectSettings;

/* One HTTP GET of `url` (path and query) to the device: the whole body into reply (kept NUL-terminated),
 * *inOutSize the buffer's size in, the body's length out. A body that does not fit fails. */
typedef int32_t (*UpgradeHttpTransport)(void* transportContext, const UpgradeConnectSettings* device,
                                        const char* url, uint32_t timeoutMs, char* reply, uint32_t* inOutSize);

/* ICMP echo towards a dotted address (NetUtility_EchoProbe's modes and results). */
typedef int32_t (*UpgradeEchoProbe)(void* context, uint32_t timeoutMs, const char* address, uint32_t mode);

/* The search for the device by its MAC after the restart: up to `searchCount` searches, each waiting up to
 * `searchWaitMs` for an answer with an address. 1 once the device answered, else 0. */
typedef int (*UpgradeDeviceSearch)(void* context, const char* macText, uint32_t searchCount,
                                   uint32_t searchWaitMs);

/* The durations of the wait for the device after its restart. */
typedef struct UpgradeWaits {
    uint32_t downEchoMs;     /* echo until the device falls silent */
    uint32_t searchCount;    /* searches for the device's MAC */
    uint32_t searchWaitMs;   /* wait for an answer after each search */
    uint32_t upEchoMs;       /* echo until the device answers, when no search found it */
} UpgradeWaits;

/* The program's durations: 40 s, 41 searches of 5 s, 60 s. */
void UpgradeLib_DefaultWaits(UpgradeWaits* waits);

/* The program's durations scaled to last `totalMs` together at most: the down echo, the searches and the up
 * echo each keep their share of the whole, and the searches keep their own wait of 5 s as long as their
 * share holds one (else one search waits the whole share). */
void UpgradeLib_WaitsWithin(uint32_t totalMs, UpgradeWaits* waits);

/* Library settings (UpgradeLib_Initial). */
typedef struct UpgradeLibSettings {
    uint32_t version;                  /* UPGRADE_LIB_VERSION */
    uint32_t timeoutMs;                /* every HTTP request and FTP wait; 0: UPGRADE_DEFAULT_TIMEOUT_MS */
    UpgradeProgressCallback progress;  /* required */
    void* userData;
    UpgradeHttpTransport transport;    /* required */
    void* transportContext;
    AsyncService* service;             /* required: the FTP sessions run on it */
    UpgradeEchoProbe echoProbe;        /* null: NetUtility_EchoProbe */
    void* echoContext;
    UpgradeDeviceSearch search;        /* null: a discovery module of its own */
    void* searchContext;
    uint16_t discoveryPort;            /* local port of that module; 0: random from 1000 to 9999 */
    UpgradeWaits waits;                /* all zero: the program's durations */
    void (*trace)(void* userData, const char* line); /* optional; never given a secret */
} UpgradeLibSettings;

/* What UpgradeLib_Connect learnt. */
typedef struct UpgradeDeviceInfo {
    char firmwareVersion[20];
    uint32_t resetAddress; /* 1 when the device's "reset IP" setting is 0 */
    uint32_t ftpPort;
    char serialNumber[64];
} UpgradeDeviceInfo;

/* Firmware identification. */
#define UPGRADE_FIRMWARE_TEXT_SIZE 32
typedef struct UpgradeFirmwareInfo {
    char version[UPGRADE_FIRMWARE_TEXT_SIZE]; /* header tag 1 */
    char texts[6][UPGRADE_FIRMWARE_TEXT_SIZE]; /* header tags 2, 10, 3, 4, 5 and 9 */
    char language[UPGRADE_FIRMWARE_TEXT_SIZE]; /* from tag 8; "Unknown" for a code not in the table */
    uint32_t rawImage;                        /* 1: not a package */
    uint32_t packageType;                     /* 0 to 3 */
} UpgradeFirmwareInfo;

typedef struct UpgradeLib UpgradeLib;

int32_t UpgradeLib_Initial(UpgradeLib** outLib, const UpgradeLibSettings* settings);
/* Reads the device information: the new and the old getparam form, configfile.cgi, parafile.html, then
 * config.ini over FTP; a configuration text that names a legacy model makes the device a legacy one. 0, or
 * the last source's failure. */
int32_t UpgradeLib_Connect(UpgradeLib* lib, const UpgradeConnectSettings* settings);
/* After a successful connect. */
int32_t UpgradeLib_GetDeviceInfo(const UpgradeLib* lib, UpgradeDeviceInfo* info);
/* One run with the firmware file and the device's MAC ("%02X" x 6, no separators). */
int32_t UpgradeLib_Upgrade(UpgradeLib* lib, const char* firmwarePath, const char* macText);
/* Frees the context; clears the pointer. */
int32_t UpgradeLib_Release(UpgradeLib** lib);

/* Identifies a firmware file: 0, UPGRADE_E_FIRMWARE_OPEN, _UNKNOWN or _CHECKSUM. */
int32_t UpgradeLib_GetFirmwareInfo(const char* path, UpgradeFirmwareInfo* info);

#ifdef __cplusplus
}
#endif

#endif

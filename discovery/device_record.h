/* One discovered device, as every receiver copies it by value. Multi-byte integers are in host byte order;
 * texts are NUL-terminated 8-bit strings. */
#ifndef SETROVA_DEVICE_RECORD_H
#define SETROVA_DEVICE_RECORD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DEVICE_NAME_SIZE 44      /* at most 40 characters */
#define DEVICE_IP_TEXT_SIZE 20
#define DEVICE_MODEL_SIZE 44     /* at most 40 characters, may be empty */
#define DEVICE_SHORT_TEXT_SIZE 6 /* at most 5 characters */
#define DEVICE_EXTENSION_SIZE 96

typedef struct DeviceRecord {
    char deviceName[DEVICE_NAME_SIZE];
    uint8_t mac[6];                      /* transmission order; the key of a device everywhere */
    char ipText[DEVICE_IP_TEXT_SIZE];    /* the address the device reports; "0.0.0.0" = none yet */
    char modelName[DEVICE_MODEL_SIZE];
    uint16_t httpPort;                   /* never 0 in a delivered record */
    uint16_t secondPort;                 /* 0 when absent */
    char shortText[DEVICE_SHORT_TEXT_SIZE];
    uint32_t capability;                 /* bits 0-7 feature flags, 16-18 mobile-stream kind */
    uint8_t extension[DEVICE_EXTENSION_SIZE];
} DeviceRecord;

/* Mobile-stream kind 1 to 4 from the capability word; any other value of bits 16-18 means 0. */
uint32_t DeviceRecord_MobileStreamKind(uint32_t capability);

#define DEVICE_MAC_TEXT_SIZE 18 /* "00-11-22-AA-BB-CC" and its NUL */

/* The MAC as every list and output of the program shows it: "%02X-%02X-%02X-%02X-%02X-%02X". */
void DeviceRecord_FormatMac(const uint8_t mac[6], char out[DEVICE_MAC_TEXT_SIZE]);

/* The model shown for a device: its model name, or when that is empty the device name up to (not including)
 * its first "-" (the whole name when it has none). */
void DeviceRecord_DisplayModel(const DeviceRecord* record, char out[DEVICE_NAME_SIZE]);

#ifdef __cplusplus
}
#endif

#endif

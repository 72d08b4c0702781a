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

#ifdef __cplusplus
}
#endif

#endif

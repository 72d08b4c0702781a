/* Millisecond clock, calendar time and sleeps. */
#ifndef SETROVA_OS_TIME_H
#define SETROVA_OS_TIME_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OSLocalTime {
    uint32_t year;   /* e.g. 2026; clamped to 1970..2035 by OSTime_MakeTime */
    uint32_t month;  /* 1..12 */
    uint32_t day;    /* 1..31 */
    uint32_t hour;   /* 0..23 */
    uint32_t minute; /* 0..59 */
    uint32_t second; /* 0..59 */
} OSLocalTime;

/* Milliseconds of the monotonic clock (wraps after 49.7 days like any 32-bit tick count). */
int32_t OSTime_GetTickCount(uint32_t* outMilliseconds);
/* Seconds since 1 January 1970 in local time, with milliseconds. Calibrated once from the local clock and
 * then advanced by the monotonic clock, so it never steps backwards when the clock is changed. */
int32_t OSTime_GetCurrentTime(uint32_t* outSeconds, uint32_t* outMilliseconds);
/* Seconds since 1 January 1970 of a local date and time, years clamped to 1970..2035. */
uint32_t OSTime_MakeTime(const OSLocalTime* localTime);

int32_t OSSleep(uint32_t milliseconds);
int32_t OSSleepSec(uint32_t seconds);

#ifdef __cplusplus
}
#endif

#endif

// The millisecond tick, the calibrated local clock, calendar conversion and sleeps.
#include "devctl/porting/os_time.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>

#include "base/os_result.h"

namespace {

constexpr uint32_t kFirstYear = 1970;
constexpr uint32_t kLastYear = 2035;

constexpr bool IsLeapYear(uint32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days from 1 January 1970 to 1 January of each year the conversion accepts.
constexpr std::array<uint32_t, kLastYear - kFirstYear + 1> MakeDaysBeforeYear() {
    std::array<uint32_t, kLastYear - kFirstYear + 1> days{};
    for (uint32_t year = kFirstYear + 1; year <= kLastYear; ++year)
        days[year - kFirstYear] = days[year - kFirstYear - 1] + (IsLeapYear(year - 1) ? 366 : 365);
    return days;
}
constexpr auto kDaysBeforeYear = MakeDaysBeforeYear();

// Days from 1 January to the first of each month; the second column is for leap years.
constexpr uint32_t kDaysBeforeMonth[12][2] = {{0, 0},     {31, 31},   {59, 60},   {90, 91},
                                              {120, 121}, {151, 152}, {181, 182}, {212, 213},
                                              {243, 244}, {273, 274}, {304, 305}, {334, 335}};

uint64_t MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

// Local time in milliseconds minus the monotonic clock, taken once: later readings add it to the monotonic
// clock, so the program's own clock never jumps when the system clock is set.
int64_t LocalClockOffset() {
    static std::once_flag calibrated;
    static int64_t offset = 0;
    std::call_once(calibrated, [] {
        timespec wall{};
        clock_gettime(CLOCK_REALTIME, &wall);
        uint64_t monotonic = MonotonicMilliseconds();
        tm local{};
        localtime_r(&wall.tv_sec, &local);
        OSLocalTime localTime{
            static_cast<uint32_t>(local.tm_year + 1900), static_cast<uint32_t>(local.tm_mon + 1),
            static_cast<uint32_t>(local.tm_mday),        static_cast<uint32_t>(local.tm_hour),
            static_cast<uint32_t>(local.tm_min),         static_cast<uint32_t>(local.tm_sec)};
        int64_t localMilliseconds =
            static_cast<int64_t>(OSTime_MakeTime(&localTime)) * 1000 + wall.tv_nsec / 1000000;
        offset = localMilliseconds - static_cast<int64_t>(monotonic);
    });
    return offset;
}

int32_t SleepFor(timespec remaining) {
    while (nanosleep(&remaining, &remaining) != 0) {
        if (errno != EINTR)
            return OS_FAIL;
    }
    return OS_OK;
}

} // namespace

int32_t OSTime_GetTickCount(uint32_t* outMilliseconds) {
    if (outMilliseconds == nullptr)
        return OS_E_BAD_ARGUMENT;
    *outMilliseconds = static_cast<uint32_t>(MonotonicMilliseconds());
    return OS_OK;
}

int32_t OSTime_GetCurrentTime(uint32_t* outSeconds, uint32_t* outMilliseconds) {
    if (outSeconds == nullptr || outMilliseconds == nullptr)
        return OS_E_BAD_ARGUMENT;
    int64_t offset = LocalClockOffset();
    int64_t now = static_cast<int64_t>(MonotonicMilliseconds()) + offset;
    *outSeconds = static_cast<uint32_t>(now / 1000);
    *outMilliseconds = static_cast<uint32_t>(now % 1000);
    return OS_OK;
}

uint32_t OSTime_MakeTime(const OSLocalTime* localTime) {
    if (localTime == nullptr)
        return 0;
    uint32_t year = std::clamp(localTime->year, kFirstYear, kLastYear);
    // The month indexes a table; one out of range is taken as the nearest real month.
    uint32_t month = std::clamp<uint32_t>(localTime->month, 1, 12);
    uint32_t days = kDaysBeforeYear[year - kFirstYear] +
                    kDaysBeforeMonth[month - 1][IsLeapYear(year) ? 1 : 0] + localTime->day - 1;
    return ((days * 1440 + localTime->hour * 60 + localTime->minute) * 60) + localTime->second;
}

int32_t OSSleep(uint32_t milliseconds) {
    return SleepFor(
        timespec{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000});
}

int32_t OSSleepSec(uint32_t seconds) {
    return SleepFor(timespec{static_cast<time_t>(seconds), 0});
}

/*
 * Checks OSTime_MakeTime against timegm for every month from 1970 to 2035, and checks that years
 * outside that range are clamped to its edge. It also checks that the tick count covers a sleep,
 * and that OSTime_GetCurrentTime returns local wall-clock seconds plus milliseconds that never go
 * backwards.
 */
#include <gtest/gtest.h>

#include <time.h>

#include <cstdlib>

#include "base/os_result.h"
#include "devctl/porting/os_time.h"

namespace {

// timegm treats the fields as UTC, so MakeTime is expected to apply no time-zone offset.
uint32_t Reference(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute,
                   uint32_t second) {
    tm date{};
    date.tm_year = static_cast<int>(year) - 1900;
    date.tm_mon = static_cast<int>(month) - 1;
    date.tm_mday = static_cast<int>(day);
    date.tm_hour = static_cast<int>(hour);
    date.tm_min = static_cast<int>(minute);
    date.tm_sec = static_cast<int>(second);
    return static_cast<uint32_t>(timegm(&date));
}

// Days 1 and 28 exist in every month, so no date in the loop is invalid.
TEST(OSTimeMakeTime, AgreesWithTheCalendarOnEveryMonthItAccepts) {
    for (uint32_t year = 1970; year <= 2035; ++year) {
        for (uint32_t month = 1; month <= 12; ++month) {
            for (uint32_t day : {1u, 28u}) {
                OSLocalTime date{year, month, day, 13, 45, 59};
                ASSERT_EQ(Reference(year, month, day, 13, 45, 59), OSTime_MakeTime(&date))
                    << year << "-" << month << "-" << day;
            }
        }
    }
    // The loop never reaches the 29th, so the leap day is checked on its own.
    OSLocalTime leapDay{2024, 2, 29, 0, 0, 0};
    EXPECT_EQ(Reference(2024, 2, 29, 0, 0, 0), OSTime_MakeTime(&leapDay));
}

struct ClampCase {
    OSLocalTime given;
    OSLocalTime countsAs;
};

class OSTimeMakeTimeClamp : public ::testing::TestWithParam<ClampCase> {};

// Only the year is clamped: 1969-12-31 counts as 1970-12-31, not as the first second of 1970.
TEST_P(OSTimeMakeTimeClamp, YearsOutsideTheRangeCountAsItsEdge) {
    OSLocalTime given = GetParam().given;
    OSLocalTime countsAs = GetParam().countsAs;
    EXPECT_EQ(OSTime_MakeTime(&countsAs), OSTime_MakeTime(&given));
}

INSTANTIATE_TEST_SUITE_P(Table, OSTimeMakeTimeClamp,
                         ::testing::Values(ClampCase{{2040, 6, 15, 10, 0, 0}, {2035, 6, 15, 10, 0, 0}},
                                           ClampCase{{2036, 1, 1, 0, 0, 0}, {2035, 1, 1, 0, 0, 0}},
                                           ClampCase{{1969, 12, 31, 23, 59, 59}, {1970, 12, 31, 23, 59, 59}},
                                           ClampCase{{0, 3, 1, 0, 0, 0}, {1970, 3, 1, 0, 0, 0}}));

TEST(OSTime, TickCountAdvancesAcrossASleep) {
    uint32_t before = 0;
    uint32_t after = 0;
    ASSERT_EQ(OS_OK, OSTime_GetTickCount(&before));
    ASSERT_EQ(OS_OK, OSSleep(50));
    ASSERT_EQ(OS_OK, OSTime_GetTickCount(&after));
    EXPECT_GE(after - before, 50u);
}

TEST(OSTime, CurrentTimeIsLocalTimeAndNeverStepsBack) {
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    // Local seconds are UTC seconds plus the zone's offset, including DST, as localtime_r reports
    // it.
    int64_t expected = static_cast<int64_t>(now) + local.tm_gmtoff;
    uint32_t seconds = 0;
    uint32_t milliseconds = 0;
    ASSERT_EQ(OS_OK, OSTime_GetCurrentTime(&seconds, &milliseconds));
    // Two seconds of slack cover a second boundary between the two readings.
    EXPECT_LE(std::llabs(static_cast<int64_t>(seconds) - expected), 2);
    EXPECT_LT(milliseconds, 1000u);
    // Widened to 64 bits so seconds × 1000 cannot overflow.
    uint64_t previous = static_cast<uint64_t>(seconds) * 1000 + milliseconds;
    for (int i = 0; i < 20; ++i) {
        OSSleep(1);
        ASSERT_EQ(OS_OK, OSTime_GetCurrentTime(&seconds, &milliseconds));
        uint64_t reading = static_cast<uint64_t>(seconds) * 1000 + milliseconds;
        EXPECT_GE(reading, previous);
        previous = reading;
    }
}

} // namespace

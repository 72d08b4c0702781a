// The region table by "wireless_domain", the channel CGI's answer read with bounded numbers, and ranges no
// channel list can be built from.
#include <gtest/gtest.h>

#include "keeper/channel_range.h"

namespace {

// Single-letter domains map to regions 0 through 5, and "e"/"E" both give 1. A longer string, an
// empty one or an unknown letter gives -1. Only regions inside the table yield a channel range: 1
// gives 1..13 and 5 gives 5..13, while 6 and -1 are refused.
TEST(ChannelRange, RegionOfDomain) {
    const struct {
        const char* domain;
        int32_t region;
    } kCases[] = {{"U", 0}, {"c", 0}, {"e", 1},   {"E", 1}, {"s", 2},  {"F", 3},
                  {"a", 4}, {"I", 5}, {"US", -1}, {"", -1}, {"X", -1}, {"1", -1}};
    for (const auto& c : kCases)
        EXPECT_EQ(ChannelRange_RegionOfDomain(c.domain), c.region) << c.domain;
    uint32_t first = 0, last = 0;
    ASSERT_TRUE(ChannelRange_OfRegion(1, &first, &last));
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 13u);
    ASSERT_TRUE(ChannelRange_OfRegion(5, &first, &last));
    EXPECT_EQ(first, 5u);
    EXPECT_EQ(last, 13u);
    EXPECT_FALSE(ChannelRange_OfRegion(6, &first, &last));
    EXPECT_FALSE(ChannelRange_OfRegion(-1, &first, &last));
}

TEST(ChannelRange, DeviceAnswers) {
    const struct {
        const char* answer;
        uint32_t first, last;
        bool usable;
    } kCases[] = {
        {"wlan_beginchannel=1\r\nwlan_endchannel=13\r\n", 1, 13, true},
        {"wlan_endchannel=11&wlan_beginchannel=1", 1, 11, true},
        {"wlan_beginchannel='1'\nwlan_endchannel='13'\n", 0, 0, false},
        {"wlan_beginchannel=13\nwlan_endchannel=1\n", 13, 1, false},
        {"wlan_beginchannel=1\nwlan_endchannel=4294967295\n", 1, kChannelRangeNoChannel, false},
        {"wlan_beginchannel=1\nwlan_endchannel=99999999999999999999999\n", 1, kChannelRangeNoChannel, false},
        {"wlan_beginchannel=36\nwlan_endchannel=165\n", 36, 165, true},
        {"nothing here", 0, 0, false},
    };
    for (const auto& c : kCases) {
        // Both outputs start at 7, so each case shows that the reader overwrites them. A quoted
        // value or an answer without the keys leaves 0/0.
        uint32_t first = 7, last = 7;
        // Key order and the separators \r\n, \n and & do not matter. A value at or beyond the
        // 32-bit maximum is read as kChannelRangeNoChannel.
        ChannelRange_ReadDeviceAnswer(c.answer, &first, &last);
        EXPECT_EQ(first, c.first) << c.answer;
        EXPECT_EQ(last, c.last) << c.answer;
        // Usability is judged on what was read, so a reversed 13..1 is kept as read but refused.
        EXPECT_EQ(ChannelRange_IsUsable(first, last), c.usable) << c.answer;
    }
}

} // namespace

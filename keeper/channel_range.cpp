/*
 * Maps a one-letter wireless_domain to a region index and its fixed channel range, pulls the begin
 * and end channel numbers out of a device's CGI answer, and checks that a range is usable.
 * ChannelAfter stops at the first non-digit and caps the number as it reads, so oversized answers
 * become kChannelRangeNoChannel instead of wrapping.
 */
#include "keeper/channel_range.h"

#include <cctype>

namespace {

constexpr uint32_t kHighestChannel = 196;

struct Region {
    const char* letters;
    uint32_t first;
    uint32_t last;
};

// By region index.
constexpr Region kRegions[] = {
    {"UC", 1, 11}, {"E", 1, 13}, {"S", 10, 11}, {"F", 10, 13}, {"A", 1, 14}, {"I", 5, 13},
};
constexpr int32_t kRegionCount = static_cast<int32_t>(sizeof kRegions / sizeof kRegions[0]);

// The channel after `name` in `answer`; 0 when there is none.
uint32_t ChannelAfter(const std::string& answer, const char* name) {
    const size_t at = answer.find(name);
    if (at == std::string::npos)
        return 0;
    uint32_t channel = 0;
    for (size_t i = at + std::char_traits<char>::length(name);
         i < answer.size() && std::isdigit(static_cast<unsigned char>(answer[i])); ++i) {
        channel = channel * 10 + static_cast<uint32_t>(answer[i] - '0');
        // The cap is checked after each digit, so "wlan_endchannel=19999999999" reaches 197 after
        // three digits and returns before uint32_t can overflow.
        if (channel > kHighestChannel)
            return kChannelRangeNoChannel;
    }
    return channel;
}

} // namespace

int32_t ChannelRange_RegionOfDomain(const std::string& domain) {
    // Only a single character is accepted, so "US" and "" give -1 before any lookup.
    if (domain.size() != 1)
        return -1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(domain[0])));
    // The first region whose letters contain the letter wins; both "U" and "C" land on region 0.
    for (int32_t region = 0; region < kRegionCount; ++region) {
        for (const char* c = kRegions[region].letters; *c; ++c) {
            if (*c == letter)
                return region;
        }
    }
    return -1;
}

bool ChannelRange_OfRegion(int32_t region, uint32_t* first, uint32_t* last) {
    if (region < 0 || region >= kRegionCount)
        return false;
    *first = kRegions[region].first;
    *last = kRegions[region].last;
    return true;
}

void ChannelRange_ReadDeviceAnswer(const std::string& answer, uint32_t* first, uint32_t* last) {
    *first = ChannelAfter(answer, "wlan_beginchannel=");
    *last = ChannelAfter(answer, "wlan_endchannel=");
}

// For example, 10 to 13 is usable, while a missing name's 0 fails the first test, and
// kChannelRangeNoChannel fails the last.
bool ChannelRange_IsUsable(uint32_t first, uint32_t last) {
    return first >= 1 && first <= last && last <= kHighestChannel;
}

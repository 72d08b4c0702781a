// The radio channels a device may use, without the device: the region table of "wireless_domain", the
// reading of the device's channel CGI and the check that a range makes sense. Pure; the keeper asks the
// device (CServerKeeper::GetChannelRange).
#ifndef SETROVA_KEEPER_CHANNEL_RANGE_H
#define SETROVA_KEEPER_CHANNEL_RANGE_H

#include <cstdint>
#include <string>

// The region of a "wireless_domain" value: a single letter, in any case ("U" or "C" 0, "E" 1, "S" 2, "F"
// 3, "A" 4, "I" 5). -1 for anything else ("US", "", an unknown letter).
int32_t ChannelRange_RegionOfDomain(const std::string& domain);

// The first and last channel of a region index (0 to 5); false for another index.
bool ChannelRange_OfRegion(int32_t region, uint32_t* first, uint32_t* last);

// The numbers after "wlan_beginchannel=" and "wlan_endchannel=" in the answer of
// "/cgi-bin/admin/wlan_ch.cgi": the digits up to the first non-digit, 0 where the name is missing or no
// digit follows. A number too large for any channel reads as kChannelRangeNoChannel.
void ChannelRange_ReadDeviceAnswer(const std::string& answer, uint32_t* first, uint32_t* last);

// What a channel number above every real one reads as.
constexpr uint32_t kChannelRangeNoChannel = 0xFFFFFFFFu;

// A range a channel choice can be built from: 1 <= first <= last <= 196 (the highest channel number of the
// 802.11 bands). A device's absurd answer (4294967295, or a first channel above the last) is none.
bool ChannelRange_IsUsable(uint32_t first, uint32_t last);

#endif

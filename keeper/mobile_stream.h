// The commands that switch a device's mobile stream (a small stream for phones) on and off, by the
// mobile-stream kind of its capability word. Pure: the keeper sends them.
#ifndef SETROVA_KEEPER_MOBILE_STREAM_H
#define SETROVA_KEEPER_MOBILE_STREAM_H

#include <cstdint>
#include <string>

// Whether switching the stream on puts the region size into its command (kinds 2 and 4).
bool MobileStream_NeedsRegion(uint32_t kind);

// The region size from the device's "capability_videoin_resolution" list: its last comma-separated entry.
// Taken only in the form WIDTHxHEIGHT of digits and at most 10 characters, since it goes into a command
// URL as it stands; false otherwise.
bool MobileStream_RegionSize(const std::string& resolutions, std::string* region);

// The command that switches the stream on; "" for kinds 1 and 3, which need none. `namedResolution`: the
// device names its second stream's resolution ("QCIF") rather than giving its size (kind 2 on
// parameter-model devices). `region` must have passed MobileStream_RegionSize where the kind needs one.
std::string MobileStream_OnUrl(uint32_t kind, bool parameterModel, bool namedResolution, const std::string& region);

// The command that switches it off; nullptr for the kinds without one.
const char* MobileStream_OffUrl(uint32_t kind);

#endif

// A simulated discovery device and the device-file format that describes it (see lab/README.md).
#ifndef SETROVA_LAB_DEVSIM_SIM_DEVICE_H
#define SETROVA_LAB_DEVSIM_SIM_DEVICE_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace devsim {

// The broken replies a device can be told to send, each breaking exactly one rule of the wire format.
enum class MalformedKind {
    kNone,
    kTrailing1,            // one stray byte after the last item
    kTrailing2,            // two stray bytes after the last item
    kNoHttp,               // the container lacks sub-item 6
    kHttpZero,             // sub-item 6 carries port 0
    kExtOverlong,          // sub-item 17 of 97 bytes
    kShortOverlong,        // sub-item 8 of 6 bytes (the rest of the container is to be skipped)
    kModelOverlong,        // sub-item 9 of 41 bytes (the rest of the container is to be skipped)
    kUnknownSubtype,       // sub-item 12 right after the HTTP port (the rest of the container is to be skipped)
    kSubitemPastContainer, // the container's last sub-item claims more bytes than the container holds
    kUnknownType,          // a top-level item of type 6 at the end
    kTruncated,            // the last 3 bytes of the reply are cut off
    kOversize,             // every text at its longest: more than the 150 bytes a receiver reads
};

struct SimDevice {
    std::array<uint8_t, 6> mac{};
    std::string name;                              // TLV 1, omitted when empty
    std::optional<std::array<uint8_t, 4>> ip;      // TLV 3, network order
    uint16_t http = 80;                            // sub-item 6
    std::optional<uint16_t> port2;                 // sub-item 7
    std::optional<std::string> shortText;          // sub-item 8
    std::optional<std::string> model;              // sub-item 9 ("model=" sends it empty)
    std::optional<uint32_t> capability;            // sub-item 16
    std::optional<std::vector<uint8_t>> extension; // sub-item 17
    std::optional<uint32_t> tlv5;                  // TLV 5
    MalformedKind malformed = MalformedKind::kNone;
    uint32_t replyDelayMs = 0; // a device that answers late: each reply leaves this long after its search
    // A device that cannot reach the PC by unicast (at its factory address on a subnet the PC has no route
    // to) answers by broadcast to the search's source port instead.
    bool broadcastReply = false;
};

// Applies one key=value of a device line (see lab/README.md) to `device`. False with a reason, "unknown key"
// included.
bool ApplyDiscoveryDeviceKey(const std::string& key, const std::string& value, SimDevice* device,
                             std::string* error);

// Parses a whole device file. False with "line N: reason" on the first bad line.
bool ParseDeviceFile(const std::string& text, std::vector<SimDevice>* devices, std::string* error);

// The MAC as 12 upper-case hex digits, the form the log and the labkit use.
std::string MacText(const std::array<uint8_t, 6>& mac);

} // namespace devsim

#endif

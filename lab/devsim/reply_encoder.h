// The bytes a simulated device sends back for a search request: written from the wire format alone, with
// no code shared with the client that parses them.
#ifndef SETROVA_LAB_DEVSIM_REPLY_ENCODER_H
#define SETROVA_LAB_DEVSIM_REPLY_ENCODER_H

#include <cstdint>
#include <string>
#include <vector>

#include "lab/devsim/sim_device.h"

namespace devsim {

constexpr uint8_t kReplyOpcode = 2;
constexpr size_t kIdentifierOffset = 1; // the 4-byte request identifier follows the opcode

// The reply of `device` to the request carrying `requestId` (sent back little-endian, as received).
// False with a reason when the device's items do not fit their length bytes.
bool EncodeReply(const SimDevice& device, uint32_t requestId, std::vector<uint8_t>* reply, std::string* error);

// Writes `requestId` into an encoded reply, so a reply encoded once can answer every request.
void SetReplyIdentifier(std::vector<uint8_t>* reply, uint32_t requestId);

} // namespace devsim

#endif

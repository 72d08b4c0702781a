// Whether an address text is private: the test behind the network type and the device-address checks.
#include <cstring>

#include "netenv/net_utility.h"
#include "netenv/netenv_detector.h"

namespace {

// The value of a text that NetUtility_IsValidIP accepted, in host byte order. An empty part counts as 0,
// as the check allows it ("10..2.3" is 10.0.2.3).
uint32_t DottedValue(const char* text) {
    uint32_t value = 0;
    uint32_t part = 0;
    for (const char* c = text; *c; ++c) {
        if (*c == '.') {
            value = (value << 8) | part;
            part = 0;
        } else {
            part = part * 10 + static_cast<uint32_t>(*c - '0');
        }
    }
    return (value << 8) | part;
}

bool InNetwork(uint32_t address, uint32_t network, unsigned prefixLength) {
    const uint32_t mask = 0xFFFFFFFFu << (32 - prefixLength);
    return (address & mask) == network;
}

} // namespace

extern "C" int32_t NetenvDetector_IsPrivateIP(const char* addressText) {
    if (!addressText || !NetUtility_IsValidIP(addressText, static_cast<uint32_t>(std::strlen(addressText))))
        return 0;
    const uint32_t address = DottedValue(addressText);
    return InNetwork(address, 0x0A000000u, 8) || InNetwork(address, 0xAC100000u, 12) ||
                   InNetwork(address, 0xC0A80000u, 16)
               ? 1
               : 0;
}

extern "C" int32_t NetenvDetector_AnalysisIPAddress(const char* addressText, uint32_t* outKind) {
    if (!outKind)
        return NETENV_E_NO_OUTPUT;
    *outKind = NetenvDetector_IsPrivateIP(addressText) ? 1 : 2;
    return NETENV_OK;
}

// The suggestion of a free address in the PC's subnet for a device's fixed-address setting: candidates
// are probed with ARP, and the first that nobody answers for is suggested.
#ifndef SETROVA_KEEPER_FREE_ADDRESS_H
#define SETROVA_KEEPER_FREE_ADDRESS_H

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

// Probes one candidate (network byte order): 0 with *answered set, or the probe's failure code.
using FreeAddressProbe = std::function<int32_t(uint32_t candidate, bool* answered)>;

// Random tries before the ordered walk, in a subnet of more than 253 hosts.
constexpr uint32_t kFreeAddressRandomTries = 32;

struct FreeAddressQuery {
    uint32_t pcAddress;        // network byte order
    uint32_t pcMask;           // network byte order
    bool pcAddressIsPublic;    // a public PC address lets a device keep an address it already has there
    const char* deviceAddress; // the device's current address as dotted text, may be null
    std::vector<uint32_t> otherOwnAddresses = {}; // the PC's addresses besides pcAddress, network byte order
};

// Suggests a free address. The PC's own addresses are never candidates: nobody else answers a probe for
// them. A device already in a public PC's subnet keeps its address. Otherwise, in a
// subnet of more than 253 hosts up to 32 random candidates are tried first (the first candidate plus 0 to
// 253 in the last octet), then at most as many candidates in order as the subnet has hosts, skipping the
// last octet's 255 and the third octet's 255. 0 with *found = 1 and the dotted text in out[outSize];
// -1 with *found = 0 when every candidate answered; a probe's failure code (found 0) ends the search, since
// an address that could not be probed must not be suggested as free.
int32_t SuggestFreeAddress(const FreeAddressQuery& query, const FreeAddressProbe& probe, std::mt19937* random,
                           uint32_t* found, char* out, uint32_t outSize);

#endif

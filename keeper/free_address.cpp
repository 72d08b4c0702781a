// Finding a free address by ARP probes: random tries in large subnets, then the ordered walk.
#include "keeper/free_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>

#include "netenv/netenv_result.h"

namespace {

// The host-order successor in the ordered walk: the last octet counts up to 254, then the third octet
// moves on and the last restarts at 0; the second octet moves on after a third octet of 254.
uint32_t NextCandidate(uint32_t host) {
    uint32_t last = host & 0xFF, third = (host >> 8) & 0xFF, second = (host >> 16) & 0xFF;
    const uint32_t first = host >> 24;
    if (last < 254) {
        ++last;
    } else {
        last = 0;
        if (third < 254) {
            ++third;
        } else {
            third = 0;
            second = (second + 1) & 0xFF;
        }
    }
    return (first << 24) | (second << 16) | (third << 8) | last;
}

bool WriteText(uint32_t host, char* out, uint32_t outSize) {
    in_addr value{};
    value.s_addr = htonl(host);
    return inet_ntop(AF_INET, &value, out, outSize) != nullptr;
}

bool InSubnet(const char* text, uint32_t network, uint32_t mask) {
    in_addr value{};
    return text != nullptr && inet_pton(AF_INET, text, &value) == 1 &&
           (ntohl(value.s_addr) & mask) == network;
}

// Draws for one random try before it gives up finding a candidate that is not the PC's own.
constexpr uint32_t kMaxDrawsPerTry = 16;

} // namespace

int32_t SuggestFreeAddress(const FreeAddressQuery& query, const FreeAddressProbe& probe, std::mt19937* random,
                           uint32_t* found, char* out, uint32_t outSize) {
    *found = 0;
    const uint32_t mask = ntohl(query.pcMask);
    const uint32_t network = ntohl(query.pcAddress) & mask;
    const uint32_t hostBits = 32 - static_cast<uint32_t>(__builtin_popcount(mask));
    const uint32_t hosts = hostBits == 0 ? 0 : hostBits >= 32 ? 0xFFFFFFFEu : (1u << hostBits) - 2;
    const uint32_t firstCandidate = network + 1;

    // Host order, as the walk counts.
    auto isOwn = [&query](uint32_t host) {
        const uint32_t address = htonl(host);
        return address == query.pcAddress ||
               std::find(query.otherOwnAddresses.begin(), query.otherOwnAddresses.end(), address) !=
                   query.otherOwnAddresses.end();
    };

    if (query.pcAddressIsPublic && InSubnet(query.deviceAddress, network, mask) &&
        !isOwn(ntohl(inet_addr(query.deviceAddress)))) {
        if (!WriteText(ntohl(inet_addr(query.deviceAddress)), out, outSize))
            return NETENV_FAIL;
        *found = 1;
        return NETENV_OK;
    }

    // Returns 1 when `host` is free (and written out), 0 when it answered, or a probe failure.
    auto tryCandidate = [&](uint32_t host) -> int32_t {
        bool answered = true;
        const int32_t result = probe(htonl(host), &answered);
        if (result != NETENV_OK)
            return result;
        if (answered)
            return 0;
        if (!WriteText(host, out, outSize))
            return NETENV_FAIL;
        *found = 1;
        return 1;
    };

    if (hosts > 253) {
        std::uniform_int_distribution<uint32_t> lastOctetOffset(0, 253);
        for (uint32_t i = 0; i < kFreeAddressRandomTries; ++i) {
            uint32_t candidate = firstCandidate + lastOctetOffset(*random);
            for (uint32_t draw = 1; isOwn(candidate) && draw < kMaxDrawsPerTry; ++draw)
                candidate = firstCandidate + lastOctetOffset(*random);
            if (isOwn(candidate))
                continue;
            const int32_t outcome = tryCandidate(candidate);
            if (outcome != 0)
                return outcome == 1 ? NETENV_OK : outcome;
        }
    }
    uint32_t candidate = firstCandidate;
    for (uint32_t i = 0; i < hosts; ++i, candidate = NextCandidate(candidate)) {
        if (isOwn(candidate))
            continue;
        const int32_t outcome = tryCandidate(candidate);
        if (outcome != 0)
            return outcome == 1 ? NETENV_OK : outcome;
    }
    return NETENV_FAIL;
}

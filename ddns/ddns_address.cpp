// Taking the public address out of a service's answer. The answer is outside input: only a dotted quad of a
// unicast address counts, so a broadcast address, a run of digits and dots that is no address, or one cut
// to fit the 16-byte field is never reported as the PC's public address.
#include <arpa/inet.h>
#include <ctype.h>
#include <string.h>

#include "ddns/ddns_client_context.h"

namespace {

// A unicast address a PC can be reached at: not 0.0.0.0/8 ("this network"), not loopback, not multicast,
// the reserved 240.0.0.0/4 or the broadcast address.
bool IsUsableAddress(const char* dotted) {
    in_addr address{};
    // inet_pton takes exactly four decimal parts, each below 256, without leading zeros.
    if (inet_pton(AF_INET, dotted, &address) != 1)
        return false;
    const uint32_t first = ntohl(address.s_addr) >> 24;
    return first != 0 && first != 127 && first < 224;
}

} // namespace

int32_t DDNSClient_GetIP(const char* text, const char* marker, char* outIp) {
    if (!text || !outIp)
        return DDNS_FAIL;
    outIp[0] = '\0';
    const char* start = text;
    if (marker && marker[0]) {
        start = strstr(text, marker);
        if (!start)
            return DDNS_FAIL;
    }
    const char* dot = strchr(start, '.');
    if (!dot)
        return DDNS_FAIL;
    const char* first = dot;
    while (first > start && isdigit(static_cast<unsigned char>(first[-1])))
        --first;
    size_t length = 0;
    while (isdigit(static_cast<unsigned char>(first[length])) || first[length] == '.')
        ++length;
    if (length >= DDNS_IP_TEXT_SIZE)
        return DDNS_FAIL;
    char candidate[DDNS_IP_TEXT_SIZE];
    memcpy(candidate, first, length);
    candidate[length] = '\0';
    if (!IsUsableAddress(candidate))
        return DDNS_FAIL;
    memcpy(outIp, candidate, length + 1);
    return DDNS_OK;
}

// The answer reader of the one-shot DNS query.
#include "netenv/dns_answer.h"

#include <cstring>

namespace {

constexpr size_t kHeaderSize = 12;
constexpr size_t kQuestionTail = 4;     // type, class
constexpr size_t kRecordFixedPart = 10; // type, class, time to live, data length
constexpr unsigned kMaxPointerHops = 16;
constexpr size_t kMaxNameLength = 255; // encoded, as RFC 1035 bounds it

uint16_t ReadU16(const uint8_t* at) {
    return static_cast<uint16_t>((at[0] << 8) | at[1]);
}

// Moves *offset past the name that starts there. The name is also followed through its compression pointers
// to check that all of it lies inside the packet; each pointer must point before itself, which together
// with the hop limit ends every walk. False for a name that leaves the packet, loops or is too long.
bool SkipName(const uint8_t* packet, size_t length, size_t* offset) {
    size_t at = *offset;
    size_t endOfName = 0; // where the name ends in the record, known once the first pointer or the end is met
    unsigned hops = 0;
    size_t nameLength = 0;
    for (;;) {
        if (at >= length)
            return false;
        const uint8_t label = packet[at];
        if (label == 0) {
            if (!endOfName)
                endOfName = at + 1;
            break;
        }
        if ((label & 0xC0) == 0xC0) {
            if (at + 2 > length || ++hops > kMaxPointerHops)
                return false;
            const size_t target = static_cast<size_t>(ReadU16(packet + at) & 0x3FFF);
            if (target >= at)
                return false;
            if (!endOfName)
                endOfName = at + 2;
            at = target;
            continue;
        }
        if (label & 0xC0) // the reserved label kinds 0x40 and 0x80
            return false;
        nameLength += label + 1u;
        if (nameLength > kMaxNameLength)
            return false;
        at += 1u + label;
    }
    *offset = endOfName;
    return true;
}

} // namespace

extern "C" int32_t DnsAnswer_FindAddress(const uint8_t* packet, size_t length, uint16_t queryId,
                                         uint32_t* outAddress, int* outFound) {
    if (!packet || !outAddress || !outFound || length < kHeaderSize)
        return -1;
    const uint16_t questionCount = ReadU16(packet + 4);
    const uint16_t answerCount = ReadU16(packet + 6);
    if (ReadU16(packet) != queryId || questionCount != 1 || answerCount == 0)
        return -1;

    size_t offset = kHeaderSize;
    if (!SkipName(packet, length, &offset) || offset + kQuestionTail > length)
        return -1;
    if (ReadU16(packet + offset) != DNS_TYPE_A)
        return -1;
    offset += kQuestionTail;

    for (uint16_t i = 0; i < answerCount; ++i) {
        if (!SkipName(packet, length, &offset) || offset + kRecordFixedPart > length)
            return -1;
        const uint16_t type = ReadU16(packet + offset);
        const uint16_t dataLength = ReadU16(packet + offset + 8);
        offset += kRecordFixedPart;
        if (dataLength > length - offset)
            return -1;
        if (type == DNS_TYPE_A && dataLength == 4) {
            std::memcpy(outAddress, packet + offset, 4);
            *outFound = 1;
            return 0;
        }
        if (type != DNS_TYPE_CNAME && type != DNS_TYPE_A)
            break;
        offset += dataLength;
    }
    *outFound = 0;
    return 0;
}

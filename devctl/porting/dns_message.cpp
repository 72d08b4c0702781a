// DNS wire format: query building, header, names and records.
#include "devctl/porting/dns_message.h"

#include <cstring>

namespace {

constexpr size_t kQuestionTail = 4;     // type, class
constexpr size_t kRecordFixedPart = 10; // type, class, time to live, data length
constexpr size_t kMaxLabelLength = 63;
constexpr size_t kMaxNameLength = 255; // encoded, as RFC 1035 bounds it

uint16_t ReadU16(const uint8_t* at) {
    return static_cast<uint16_t>((at[0] << 8) | at[1]);
}

uint32_t ReadU32(const uint8_t* at) {
    return (static_cast<uint32_t>(ReadU16(at)) << 16) | ReadU16(at + 2);
}

} // namespace

extern "C" int32_t DnsMessage_BuildQuery(const char* hostName, uint16_t id, uint16_t type, uint8_t* query,
                                         size_t* outLength) {
    if (hostName == nullptr || query == nullptr || outLength == nullptr)
        return -1;
    const size_t nameLength = std::strlen(hostName);
    if (nameLength == 0 || nameLength > DNS_MAX_HOST_NAME + 1)
        return -1;
    const uint8_t header[DNS_HEADER_SIZE] = {
        static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id), 0x01, 0x00, 0, 1, 0, 0, 0, 0, 0, 0};
    std::memcpy(query, header, sizeof header);
    size_t at = sizeof header;
    const char* label = hostName;
    while (*label) {
        const char* dot = std::strchr(label, '.');
        const size_t labelLength = dot ? static_cast<size_t>(dot - label) : std::strlen(label);
        if (labelLength == 0 || labelLength > kMaxLabelLength)
            return -1;
        // The encoded name (each label with its length byte, then the root's zero byte) stays within 255
        // bytes, which is also what the query buffer has room for.
        const size_t encodedSoFar = at - sizeof header;
        if (encodedSoFar + 1 + labelLength + 1 > kMaxNameLength)
            return -1;
        query[at++] = static_cast<uint8_t>(labelLength);
        std::memcpy(query + at, label, labelLength);
        at += labelLength;
        if (!dot)
            break;
        label = dot + 1;
    }
    const uint8_t tail[5] = {0, static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(type), 0,
                             1}; // class IN
    std::memcpy(query + at, tail, sizeof tail);
    *outLength = at + sizeof tail;
    return 0;
}

extern "C" int32_t DnsMessage_ReadHeader(const uint8_t* packet, size_t length, DnsHeader* outHeader) {
    if (packet == nullptr || outHeader == nullptr || length < DNS_HEADER_SIZE)
        return -1;
    outHeader->id = ReadU16(packet);
    outHeader->flags = ReadU16(packet + 2);
    outHeader->questionCount = ReadU16(packet + 4);
    outHeader->answerCount = ReadU16(packet + 6);
    outHeader->authorityCount = ReadU16(packet + 8);
    outHeader->additionalCount = ReadU16(packet + 10);
    return 0;
}

extern "C" uint16_t DnsMessage_ResponseCode(const DnsHeader* header) {
    return static_cast<uint16_t>(header->flags & 0x000F);
}

// The name is followed through its compression pointers to check that all of it lies inside the packet;
// each pointer must point before itself, which together with the hop limit ends every walk.
extern "C" int32_t DnsMessage_SkipName(const uint8_t* packet, size_t length, size_t* offset) {
    size_t at = *offset;
    size_t endOfName = 0; // where the name ends in the record, known once the first pointer or the end is met
    unsigned hops = 0;
    size_t nameLength = 0;
    for (;;) {
        if (at >= length)
            return -1;
        const uint8_t label = packet[at];
        if (label == 0) {
            if (!endOfName)
                endOfName = at + 1;
            break;
        }
        if ((label & 0xC0) == 0xC0) {
            if (at + 2 > length || ++hops > DNS_MAX_POINTER_HOPS)
                return -1;
            const size_t target = static_cast<size_t>(ReadU16(packet + at) & 0x3FFF);
            if (target >= at)
                return -1;
            if (!endOfName)
                endOfName = at + 2;
            at = target;
            continue;
        }
        if (label & 0xC0) // the reserved label kinds 0x40 and 0x80
            return -1;
        nameLength += label + 1u;
        if (nameLength > kMaxNameLength)
            return -1;
        at += 1u + label;
    }
    *offset = endOfName;
    return 0;
}

extern "C" int32_t DnsMessage_SkipQuestion(const uint8_t* packet, size_t length, size_t* offset,
                                           uint16_t* outType) {
    size_t at = *offset;
    if (DnsMessage_SkipName(packet, length, &at) != 0 || at + kQuestionTail > length)
        return -1;
    *outType = ReadU16(packet + at);
    *offset = at + kQuestionTail;
    return 0;
}

extern "C" int32_t DnsMessage_ReadRecord(const uint8_t* packet, size_t length, size_t* offset,
                                         DnsRecord* outRecord) {
    size_t at = *offset;
    if (DnsMessage_SkipName(packet, length, &at) != 0 || at + kRecordFixedPart > length)
        return -1;
    DnsRecord record{};
    record.type = ReadU16(packet + at);
    record.recordClass = ReadU16(packet + at + 2);
    record.timeToLive = ReadU32(packet + at + 4);
    record.dataLength = ReadU16(packet + at + 8);
    at += kRecordFixedPart;
    if (record.dataLength > length - at)
        return -1;
    record.dataOffset = at;
    *outRecord = record;
    *offset = at + record.dataLength;
    return 0;
}

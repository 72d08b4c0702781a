// The answer reader of the one-shot DNS query, on the shared DNS message reader.
#include "netenv/dns_answer.h"

#include <cstring>

extern "C" int32_t DnsAnswer_FindAddress(const uint8_t* packet, size_t length, uint16_t queryId,
                                         uint32_t* outAddress, int* outFound) {
    DnsHeader header{};
    if (!packet || !outAddress || !outFound || DnsMessage_ReadHeader(packet, length, &header) != 0)
        return -1;
    // With exactly one question, the answer records start right after it.
    if (header.id != queryId || header.questionCount != 1 || header.answerCount == 0)
        return -1;

    size_t offset = DNS_HEADER_SIZE;
    uint16_t questionType = 0;
    // Advances offset past the question and checks that it asked for an A record.
    if (DnsMessage_SkipQuestion(packet, length, &offset, &questionType) != 0 || questionType != DNS_TYPE_A)
        return -1;

    for (uint16_t i = 0; i < header.answerCount; ++i) {
        DnsRecord record{};
        if (DnsMessage_ReadRecord(packet, length, &offset, &record) != 0)
            return -1;
        // An A record of another length is passed over and the walk goes on.
        if (record.type == DNS_TYPE_A && record.dataLength == 4) {
            std::memcpy(outAddress, packet + record.dataOffset, 4);
            *outFound = 1;
            return 0;
        }
        // Any type other than CNAME or A stops the walk; the answer is still accepted, with
        // nothing found.
        if (record.type != DNS_TYPE_CNAME && record.type != DNS_TYPE_A)
            break;
    }
    *outFound = 0;
    return 0;
}

// libFuzzer target: the DNS answer readers, both on the shared message reader (devctl/porting/dns_message.h):
// the one-shot query's A answer and the service resolver's A and AAAA replies. The expected identifier is
// taken from the packet itself so that the fuzzer spends its time past the identifier check.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "devctl/porting/async_resolver.h"
#include "devctl/porting/dns_message.h"
#include "netenv/dns_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint16_t queryId = size >= 2 ? static_cast<uint16_t>((data[0] << 8) | data[1]) : 0;
    uint32_t address = 0;
    int found = 0;
    const int32_t result = DnsAnswer_FindAddress(data, size, queryId, &address, &found);
    if (found && result != 0)
        std::abort(); // an address is only ever given with an accepted answer
    for (uint16_t type : {uint16_t{DNS_TYPE_A}, uint16_t{DNS_TYPE_AAAA}}) {
        uint8_t replyAddress[16];
        const DnsReplyKind kind = DnsReply_Read(data, size, queryId, type, replyAddress);
        if (kind != DNS_REPLY_IGNORED && size < DNS_MIN_REPLY_SIZE)
            std::abort(); // a reply shorter than the minimum is never read
    }
    return 0;
}

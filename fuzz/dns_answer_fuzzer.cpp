// libFuzzer target: the answer reader of the one-shot DNS query. The expected identifier is taken from the
// packet itself so that the fuzzer spends its time past the identifier check.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "netenv/dns_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint16_t queryId = size >= 2 ? static_cast<uint16_t>((data[0] << 8) | data[1]) : 0;
    uint32_t address = 0;
    int found = 0;
    const int32_t result = DnsAnswer_FindAddress(data, size, queryId, &address, &found);
    if (found && result != 0)
        std::abort(); // an address is only ever given with an accepted answer
    return 0;
}

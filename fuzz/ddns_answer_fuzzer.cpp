// libFuzzer target: what a check-IP service or the maker DDNS service answers. The input, NUL-terminated, is
// read for an address with and without a marker, as a register answer (the host name taken from the input's
// first byte count) and as a request-key answer; whatever comes out must be a usable dotted quad that stands
// in the answer.
#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "ddns/ddns_client_context.h"

namespace {

void CheckAddress(const char* ip, const std::string& answer) {
    const size_t length = strlen(ip);
    if (length >= DDNS_IP_TEXT_SIZE)
        __builtin_trap();
    if (length == 0)
        return;
    in_addr address{};
    if (inet_pton(AF_INET, ip, &address) != 1 || address.s_addr == INADDR_BROADCAST ||
        answer.find(ip) == std::string::npos)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t hostLength = data[0] % 32;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string host = rest.substr(0, hostLength).c_str();
    const std::string answer = rest.c_str();

    char ip[DDNS_IP_TEXT_SIZE];
    for (const char* marker : {static_cast<const char*>(nullptr), "Current IP Address:", "IPAddress:"}) {
        const int32_t found = DDNSClient_GetIP(answer.c_str(), marker, ip);
        if ((found == DDNS_OK) != (ip[0] != '\0'))
            __builtin_trap();
        CheckAddress(ip, answer);
    }
    const int32_t registered = DDNSClient_ProcessResponse_QMTXRegister(answer.c_str(), host.c_str(), ip);
    if (registered != DDNS_OK && ip[0] != '\0')
        __builtin_trap();
    CheckAddress(ip, answer);
    const int32_t key = DDNSClient_ProcessResponse_QMTXRequestKey(answer.c_str());
    if (key != DDNS_OK && key != DDNS_E_MISMATCH && key != DDNS_E_UNKNOWNRESPONSE)
        __builtin_trap();
    return 0;
}

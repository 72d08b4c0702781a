// Reading the maker service's answers and its greeting. Answers are read only by their "retc=" codes,
// searched anywhere in the text in the order the service documents; the register answer may go on with
// ":<host>:<address>", and the address is read only inside the answer's own length.
#include <stdio.h>
#include <string.h>

#include "ddns/ddns_client_context.h"

namespace {

// The address after "retc=0:<host>:", without the line ending the service puts after it; "" when the answer
// ends before it or names no usable address there.
void RegisteredAddress(const char* success, const char* hostName, char* outIp) {
    outIp[0] = '\0';
    const size_t skip = strlen("retc=0:") + strlen(hostName) + strlen(":");
    const size_t rest = strlen(success);
    if (skip >= rest)
        return;
    const char* address = success + skip;
    size_t length = rest - skip;
    while (length > 0 && (address[length - 1] == '\r' || address[length - 1] == '\n'))
        --length;
    if (length == 0 || length >= DDNS_IP_TEXT_SIZE)
        return;
    char candidate[DDNS_IP_TEXT_SIZE];
    memcpy(candidate, address, length);
    candidate[length] = '\0';
    // The same check as a check-IP answer's: the whole rest must be one usable address.
    char checked[DDNS_IP_TEXT_SIZE];
    if (DDNSClient_GetIP(candidate, nullptr, checked) == DDNS_OK && strcmp(checked, candidate) == 0)
        memcpy(outIp, candidate, length + 1);
}

} // namespace

int32_t DDNSClient_ProcessResponse_QMTXRegister(const char* answer, const char* hostName, char* outIp) {
    outIp[0] = '\0';
    const char* success = strstr(answer, "retc=0");
    if (!success) {
        if (strstr(answer, "retc=2"))
            return DDNS_E_INTERVAL;
        if (strstr(answer, "retc=3"))
            return DDNS_E_INVALIDMAC;
        if (strstr(answer, "retc=4"))
            return DDNS_E_HOSTINUSE;
        return DDNS_E_UNKNOWNRESPONSE;
    }
    RegisteredAddress(success, hostName, outIp);
    return DDNS_OK;
}

int32_t DDNSClient_ProcessResponse_QMTXRequestKey(const char* answer) {
    if (strstr(answer, "retc=0"))
        return DDNS_OK;
    if (strstr(answer, "retc=1"))
        return DDNS_E_MISMATCH;
    return DDNS_E_UNKNOWNRESPONSE;
}

int DDNSClient_IsGreeting(const char* greeting, uint32_t length) {
    if (length != DDNS_SALT_LENGTH + 1)
        return 0;
    // The salt goes into the request line: a control character there would end or split the line.
    for (uint32_t i = 0; i < DDNS_SALT_LENGTH; ++i) {
        const unsigned char c = static_cast<unsigned char>(greeting[i]);
        if (c <= 0x20 || c >= 0x7F)
            return 0;
    }
    return 1;
}

// The textual checks of addresses and names that the other libraries use before trusting a value.
#include <netdb.h>
#include <sys/socket.h>

#include <cctype>
#include <cstdio>

#include "netenv/net_utility.h"
#include "devctl/porting/os_trace.h"

extern "C" int32_t NetUtility_IsValidIP(const char* text, uint32_t length) {
    if (!text) {
        OSTrace("[NetUtility_IsValidIP] Invalid arguments\r\n");
        return 0;
    }
    if (length < 7 || length > 15 || !std::isdigit(static_cast<unsigned char>(text[0])))
        return 0;
    unsigned dots = 0;
    unsigned digitsInPart = 0;
    unsigned partValue = 0;
    // Walking only up to `length` and stopping at the first foreign character (a NUL included) keeps a short
    // string with a generous length from being read past its end.
    for (uint32_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '.') {
            if (++dots > 3)
                return 0;
            digitsInPart = 0;
            partValue = 0;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            if (++digitsInPart > 3)
                return 0;
            partValue = partValue * 10 + static_cast<unsigned>(c - '0');
            if (partValue > 255)
                return 0;
        } else {
            return 0;
        }
    }
    return dots == 3 ? 1 : 0;
}

extern "C" int32_t NetUtility_IsValidMACAddr(const char* text, uint32_t length) {
    if (length != 12) {
        OSTrace("[NetUtility_IsValidMACAddr] Invalid MAC address length\r\n");
        return 0;
    }
    if (!text)
        return 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return 0;
    }
    return 1;
}

extern "C" int32_t NetUtility_IsValidDomainName(const char* name) {
    if (!name || !name[0])
        return 0;
    addrinfo hints{};
    hints.ai_family = AF_INET; // every address the program works with is IPv4
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0)
        return 0;
    freeaddrinfo(found);
    return 1;
}

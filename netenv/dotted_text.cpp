/*
 * Converts IPv4 addresses in network byte order to and from dotted text, using inet_ntop and
 * inet_pton on an in_addr.
 */
#include "netenv/dotted_text.h"

#include <arpa/inet.h>

std::string DottedText(uint32_t address) {
    char text[INET_ADDRSTRLEN];
    in_addr value{};
    value.s_addr = address;
    inet_ntop(AF_INET, &value, text, sizeof text);
    return text;
}

uint32_t DottedAddress(const char* text) {
    in_addr value{};
    return inet_pton(AF_INET, text, &value) == 1 ? value.s_addr : 0;
}

// IPv4 addresses as dotted text, for the keeper's records, traces and the CLI.
#ifndef SETROVA_NETENV_DOTTED_TEXT_H
#define SETROVA_NETENV_DOTTED_TEXT_H

#include <cstdint>
#include <string>

// `address` in network byte order as "a.b.c.d".
std::string DottedText(uint32_t address);
// The address of a dotted text in network byte order; 0 when the text is no IPv4 address.
uint32_t DottedAddress(const char* text);

#endif

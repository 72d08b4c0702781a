// The PC's own address on the way to a device: the source address the kernel's routing picks for it.
#ifndef SETROVA_CLI_ROUTE_SOURCE_H
#define SETROVA_CLI_ROUTE_SOURCE_H

#include <string>

// The dotted address this PC sends from to `deviceIp` (a dotted IPv4 address). Found by connecting a UDP
// socket, which sends nothing. False when there is no route.
bool RouteSource_AddressTowards(const std::string& deviceIp, std::string* address);

#endif

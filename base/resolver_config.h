/* The DNS servers of the resolver configuration this process sees ("nameserver" lines of /etc/resolv.conf;
 * inside a lab namespace `ip netns exec` puts the namespace's own file there). */
#ifndef SETROVA_BASE_RESOLVER_CONFIG_H
#define SETROVA_BASE_RESOLVER_CONFIG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PLATFORM_RESOLV_CONF "/etc/resolv.conf"

/* The IPv4 name servers of `path` (PLATFORM_RESOLV_CONF when NULL), in file order, network byte order, at
 * most `capacity`; IPv6 and malformed lines are skipped. 0 with *outCount set, -1 when the file cannot be
 * read. */
int32_t Platform_GetDnsServers(const char* path, uint32_t* outServers, uint32_t capacity, uint32_t* outCount);

#ifdef __cplusplus
}
#endif

#endif

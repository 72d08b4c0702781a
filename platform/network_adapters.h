/* The PC's network adapters and IPv4 addresses as the kernel reports them (rtnetlink).
 *
 * Platform_GetAdapters fills a table that the caller frees with Platform_FreeAdapters, which also clears the
 * caller's pointer. Platform_GetAddressTable likewise pairs with Platform_FreeAddressTable. */
#ifndef SETROVA_PLATFORM_NETWORK_ADAPTERS_H
#define SETROVA_PLATFORM_NETWORK_ADAPTERS_H

#include <stdint.h>

#include "platform/platform_result.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Interface types in the numbering the rest of the program uses (the IANA ifType values). */
#define PLATFORM_IFTYPE_OTHER 1
#define PLATFORM_IFTYPE_ETHERNET 6
#define PLATFORM_IFTYPE_TOKEN_RING 9
#define PLATFORM_IFTYPE_FDDI 15
#define PLATFORM_IFTYPE_PPP 23
#define PLATFORM_IFTYPE_LOOPBACK 24
#define PLATFORM_IFTYPE_SLIP 28

#define PLATFORM_MAX_HWADDR 32
#define PLATFORM_ADAPTER_NAME_SIZE 260

typedef struct PlatformIPv4Address {
    uint32_t address;   /* network byte order */
    uint32_t mask;      /* network byte order */
    uint32_t context;   /* what deleting exactly this address needs besides address and mask: the interface
                           index it sits on */
    uint32_t permanent; /* 1 when the kernel holds it without a lifetime (configured, not leased) */
} PlatformIPv4Address;

typedef struct PlatformAdapter {
    uint32_t interfaceIndex;
    char name[PLATFORM_ADAPTER_NAME_SIZE];
    uint32_t type;                          /* PLATFORM_IFTYPE_* */
    uint8_t hardwareAddress[PLATFORM_MAX_HWADDR];
    uint32_t hardwareAddressLength;         /* as the kernel reports it; 0 (no bytes) over 32 bytes */
    uint32_t dhcpEnabled;                   /* 1 when an IPv4 address of it carries a lease lifetime */
    uint32_t gateway;                       /* first default gateway via this interface in the main table,
                                               network byte order, 0 when none */
    uint32_t addressCount;
    PlatformIPv4Address* addresses;         /* every IPv4 address of the adapter, in kernel order */
} PlatformAdapter;

/* Every adapter in interface-index order, with all its IPv4 addresses. An adapter without IPv4 address is
 * listed with addressCount 0. 0, PLATFORM_E_NETLINK when the kernel's tables could not be read, or
 * OS_E_OUT_OF_MEMORY. */
int32_t Platform_GetAdapters(PlatformAdapter** outAdapters, uint32_t* outCount);
int32_t Platform_FreeAdapters(PlatformAdapter** adapters, uint32_t count);

/* One row of the IPv4 address table, in the order the kernel dumps the addresses. */
typedef struct PlatformAddressRow {
    uint32_t address;        /* network byte order */
    uint32_t mask;           /* network byte order */
    uint32_t broadcast;      /* network byte order, 0 when none */
    uint32_t interfaceIndex;
} PlatformAddressRow;

/* 0, PLATFORM_E_NETLINK when the kernel's address table could not be read, or OS_E_OUT_OF_MEMORY. */
int32_t Platform_GetAddressTable(PlatformAddressRow** outRows, uint32_t* outCount);
int32_t Platform_FreeAddressTable(PlatformAddressRow** rows);

#ifdef __cplusplus
}
#endif

#endif

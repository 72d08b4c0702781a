/* The network environment detector: the PC's adapters and addresses, the address-kind tests, and whether the
 * Internet answers. The functions have C linkage and are exported from every executable that links them, so
 * that other programs can call them too. Result codes: netenv_result.h. */
#ifndef SETROVA_NETENV_DETECTOR_H
#define SETROVA_NETENV_DETECTOR_H

#include <stdint.h>

#include "netenv/netenv_result.h"
#include "platform/network_adapters.h"

#define NETENV_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

#define NETENV_ADAPTER_NAME_SIZE 516
#define NETENV_HWADDR_SIZE 16
#define NETENV_HWADDR_COPIED 8 /* bytes of the hardware address kept; the rest of the field stays zero */
#define NETENV_ADDRESS_TEXT_SIZE 16

/* Adapter types of the table. */
#define NETENV_TYPE_UNKNOWN 0 /* any system type not listed here */
#define NETENV_TYPE_OTHER 1
#define NETENV_TYPE_ETHERNET 2
#define NETENV_TYPE_TOKEN_RING 3
#define NETENV_TYPE_FDDI 4
#define NETENV_TYPE_PPP 5
#define NETENV_TYPE_LOOPBACK 6
#define NETENV_TYPE_SLIP 7

/* One address of an adapter. */
typedef struct NetenvAddressEntry {
    uint32_t address; /* network byte order */
    char addressText[NETENV_ADDRESS_TEXT_SIZE];
    uint32_t mask; /* network byte order */
    char maskText[NETENV_ADDRESS_TEXT_SIZE];
    uint32_t linkLocal; /* 1 when the text begins with "169.254" */
    uint32_t isPublic;  /* 1 when the address is not private */
    uint32_t context;   /* the system's handle of this address: deleting an alias needs it */
} NetenvAddressEntry;

/* One adapter, in the order the system lists them. */
typedef struct NetenvAdapter {
    uint32_t adapterCount; /* records in the whole table, the same in every record */
    uint32_t interfaceIndex;
    char name[NETENV_ADAPTER_NAME_SIZE];
    uint32_t type; /* NETENV_TYPE_* */
    uint8_t hardwareAddress[NETENV_HWADDR_SIZE];
    uint8_t hardwareAddressLength; /* as reported; 0 (and no bytes) when the system reports over 16 */
    uint32_t dhcpEnabled;          /* 1 when the adapter gets its address by DHCP */
    uint32_t addressCount;         /* entries in `addresses` */
    NetenvAddressEntry* addresses; /* owned by the table; room for addressCount + 1 entries, the spare
                                      one for the link-local alias the network keeper may add */
    uint32_t gateway;              /* first default gateway, network byte order, 0 when none */
    char gatewayText[NETENV_ADDRESS_TEXT_SIZE];
} NetenvAdapter;

/* Builds the adapter table into *outTable with *outCount records. An adapter lists those of its addresses
 * that are not 0.0.0.0 and lie in its gateway's subnet, or are link-local, or belong to an adapter without
 * gateway. The caller owns the table and frees it with NetenvDetector_FreeAdapterTable, which frees every
 * address list and clears the pointer. An adapter whose hardware address is over 16 bytes is listed without
 * one. On failure no table is returned: 0x8000300a (list unreadable), 0x80003008 (no adapter), 0x80003005
 * (out of memory), 0x80003001 (missing output). */
NETENV_EXPORT int32_t NetenvDetector_GetAdapterTable(NetenvAdapter** outTable, uint32_t* outCount);
NETENV_EXPORT int32_t NetenvDetector_FreeAdapterTable(NetenvAdapter** table);

/* The address tests over a table. Outputs start as "not found" (0, and -1 for indexes) and keep that when
 * nothing qualifies; 0x80003001 for a missing output, -1 for a missing table, else 0.
 * HasPublicIP: an address that is not private, not link-local, on an adapter with a gateway; the first such
 * address of an adapter counts, and a later adapter with one replaces an earlier one.
 * EnablePPPoE: the first adapter of type PPP. EnableDHCP: the first adapter with DHCP enabled. */
NETENV_EXPORT int32_t NetenvDetector_HasPublicIP(const NetenvAdapter* table, uint32_t* outFound,
                                                 int32_t* outAdapter, int32_t* outAddress);
NETENV_EXPORT int32_t NetenvDetector_EnablePPPoE(const NetenvAdapter* table, uint32_t* outFound,
                                                 int32_t* outAdapter);
NETENV_EXPORT int32_t NetenvDetector_EnableDHCP(const NetenvAdapter* table, uint32_t* outFound,
                                                int32_t* outAdapter);

/* 1 when the text is a valid dotted address in 10.0.0.0/8, 172.16.0.0/12 or 192.168.0.0/16, else 0.
 * 169.254.0.0/16 is not private by this test. */
NETENV_EXPORT int32_t NetenvDetector_IsPrivateIP(const char* addressText);
/* *outKind = 1 for a private address, 2 otherwise; 0, or 0x80003001 without output. */
NETENV_EXPORT int32_t NetenvDetector_AnalysisIPAddress(const char* addressText, uint32_t* outKind);

/* *outConnected = 1 when one of the well-known web hosts resolves through `dnsServerText` and accepts a TCP
 * connection within 5 seconds' budget, else 0. 0, or 0x80003001 without output. */
NETENV_EXPORT int32_t NetenvDetector_IsConnectToInternet(uint32_t* outConnected, const char* dnsServerText);

/* What a holder holds; NetenvDetector_aux_FreeAdapterInfo frees either kind. */
#define NETENV_HOLDS_NOTHING 0
#define NETENV_HOLDS_ADDRESS_TABLE 1
#define NETENV_HOLDS_ADAPTER_LIST 2

/* A raw list read from the system, owned by the holder until freed. */
typedef struct NetenvInfoHolder {
    uint32_t kind;  /* NETENV_HOLDS_* */
    uint32_t count; /* rows in the list */
    union {
        PlatformAddressRow* addressRows; /* NETENV_HOLDS_ADDRESS_TABLE */
        PlatformAdapter* adapters;       /* NETENV_HOLDS_ADAPTER_LIST */
    } list;
} NetenvInfoHolder;

/* Read the system's IPv4 address table, or its raw adapter list, into an empty holder (a holder that still
 * holds a list is freed first). 0, -1 when the list could not be read, 0x80003005 out of memory, 0x80003001
 * for a missing holder. The holder owns the list until NetenvDetector_aux_FreeAdapterInfo (also exported as
 * NetenvDetector_FreeIPAddrTable) frees it and clears the holder. */
NETENV_EXPORT int32_t NetenvDetector_GetIPAddrTable(NetenvInfoHolder* holder);
NETENV_EXPORT int32_t NetenvDetector_aux_GetAdapterInfo(NetenvInfoHolder* holder);
NETENV_EXPORT int32_t NetenvDetector_aux_FreeAdapterInfo(NetenvInfoHolder* holder);
NETENV_EXPORT int32_t NetenvDetector_FreeIPAddrTable(NetenvInfoHolder* holder);

/* *outIndex = the interface index of the first row of the address table. 0, -1 when the table is empty or
 * unreadable, 0x80003005 out of memory, 0x80003001 without output. */
NETENV_EXPORT int32_t NetenvDetector_GetAnIPAddrIdx(uint32_t* outIndex);
/* Writes the interface indexes of the address table, consecutive repeats removed, in table order, into
 * outList; *outLastPosition = the position of the last index written (count - 1, so -1 for none).
 * 0; -1 when more than `capacity` indexes would be written or the table is unreadable; 0x80003005 out of
 * memory; 0x80003001 without output. */
NETENV_EXPORT int32_t NetenvDetector_GetInterfaceIdxList(uint32_t* outList, uint32_t capacity,
                                                         int32_t* outLastPosition);

#ifdef __cplusplus
}
#endif

#endif

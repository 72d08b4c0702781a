/* The records shared by the device-control library's public layer and its inner libraries. */
#ifndef SETROVA_SERVER_TYPES_H
#define SETROVA_SERVER_TYPES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ServerInterfaceVersion {
    uint16_t major;
    uint16_t minor;
    uint16_t reserved;
    uint16_t build;
} ServerInterfaceVersion;

#define SERVER_HOST_SIZE 129
#define SERVER_USER_SIZE 65
#define SERVER_PASSWORD_SIZE 66

/* The connection record of one device. */
typedef struct ServerInfo {
    char host[SERVER_HOST_SIZE]; /* dotted IPv4 address or name */
    char user[SERVER_USER_SIZE]; /* empty is replaced by "root" */
    char password[SERVER_PASSWORD_SIZE];
    uint32_t httpPort;    /* 0 is replaced by 80 */
    uint32_t ftpPort;     /* 0 is replaced by 21 */
    uint32_t timeoutMs;   /* for every request; the keeper uses 45000 */
    uint32_t tunnelOnly;  /* only the parameter API is tried, through the tunnel mode */
    uint32_t legacyFirst; /* the legacy families are tried before the parameter API */
} ServerInfo;

/* Proxy settings; no caller of this program fills them, but every layer carries them. */
typedef struct ServerProxyRecord {
    char host[129];
    char user[65];
    char password[65];
    uint16_t port;
    uint32_t enable;
} ServerProxyRecord;

/* Model families. */
#define SERVER_FAMILY_PARAMETER_API 0
#define SERVER_FAMILY_UNKNOWN_LEGACY (-1)

#ifdef __cplusplus
}
#endif

#endif

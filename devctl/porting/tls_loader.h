/* The optional TLS library: a wrapper library loaded at run time by a configured name, whose twelve OPSSLWP_
 * entry points mean what the OpenSSL functions of the same names after the prefix mean. The service holds the
 * library and a client context ready; no operation of the program speaks TLS through it.
 *
 * TlsLibrary_Load fills a zeroed record; TlsLibrary_Unload frees the context, closes the library and zeroes
 * the record again. */
#ifndef SETROVA_TLS_LOADER_H
#define SETROVA_TLS_LOADER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TLS_WRAPPER_DEFAULT_NAME "libsetrova-tlswrapper.so"
#define TLS_WRAPPER_NAME_VARIABLE "SETROVA_TLS_WRAPPER"

/* The entry points, in the order they are resolved. Library objects are opaque pointers here. */
typedef struct TlsEntryPoints {
    void (*sslFree)(void* ssl);
    int (*sslConnect)(void* ssl);
    int (*sslRead)(void* ssl, void* buffer, int length);
    int (*sslWrite)(void* ssl, const void* buffer, int length);
    int (*sslGetError)(const void* ssl, int returned);
    int (*sslSetFd)(void* ssl, int descriptor);
    void* (*sslNew)(void* context);
    void* (*sslCtxNew)(const void* method);
    int (*sslLibraryInit)(void);
    const void* (*sslv23ClientMethod)(void);
    void (*sslCtxFree)(void* context);
    void* (*sslImportCtx)(void* context); /* the wrapper's own addition; nothing here calls it */
} TlsEntryPoints;

typedef struct TlsLibrary {
    void* handle; /* NULL while no library is loaded */
    TlsEntryPoints entry;
    void* clientContext;
} TlsLibrary;

/* The name to load: the SETROVA_TLS_WRAPPER environment variable when set and not empty, else
 * TLS_WRAPPER_DEFAULT_NAME (found along the library search path). */
const char* TlsLibrary_ConfiguredName(void);

/* Loads `name`, resolves the entry points, initialises the library and makes a client context.
 * 0 when loaded, also when `library` already holds a library (a second load does nothing);
 * 0x80070012 when the library or one of its entry points is missing; 0x80070013 when it gave no client
 * context (the library is unloaded again). */
int32_t TlsLibrary_Load(TlsLibrary* library, const char* name);
void TlsLibrary_Unload(TlsLibrary* library);

#ifdef __cplusplus
}
#endif

#endif

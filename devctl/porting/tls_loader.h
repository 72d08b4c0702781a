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

/* The path to load: the SETROVA_TLS_WRAPPER environment variable when set and not empty, read with
 * secure_getenv (so a program with raised privileges never takes it from its caller); NULL when none is
 * configured, and then the program runs without TLS. */
const char* TlsLibrary_ConfiguredName(void);

/* Loads the library at `path`, resolves the entry points, initialises the library and makes a client
 * context. Code loaded into the process must be as trusted as the program itself, so only an absolute path to
 * a regular file owned by root, in a folder owned by root, neither of them writable by group or others, is
 * loaded; any other path is refused with a trace line saying why, and nothing is opened.
 * 0 when loaded, also when `library` already holds a library (a second load does nothing);
 * 0x80070012 when the path is refused or the library or one of its entry points is missing; 0x80070013 when
 * it gave no client context (the library is unloaded again). */
int32_t TlsLibrary_Load(TlsLibrary* library, const char* path);
void TlsLibrary_Unload(TlsLibrary* library);

#ifdef __cplusplus
}
#endif

#endif

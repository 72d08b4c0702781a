// Loading the optional TLS wrapper library with dlopen.
#include "devctl/porting/tls_loader.h"

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "devctl/porting/async_service.h"

namespace {

// Each entry point's exported name beside the slot it fills, in the order the names are resolved.
struct EntryName {
    const char* name;
    size_t slot; // offset into TlsEntryPoints
};

#define TLS_ENTRY(exported, field)                                                                           \
    { exported, offsetof(TlsEntryPoints, field) }
const EntryName kEntryNames[] = {
    TLS_ENTRY("OPSSLWP_SSL_free", sslFree),
    TLS_ENTRY("OPSSLWP_SSL_connect", sslConnect),
    TLS_ENTRY("OPSSLWP_SSL_read", sslRead),
    TLS_ENTRY("OPSSLWP_SSL_write", sslWrite),
    TLS_ENTRY("OPSSLWP_SSL_get_error", sslGetError),
    TLS_ENTRY("OPSSLWP_SSL_set_fd", sslSetFd),
    TLS_ENTRY("OPSSLWP_SSL_new", sslNew),
    TLS_ENTRY("OPSSLWP_SSL_CTX_new", sslCtxNew),
    TLS_ENTRY("OPSSLWP_SSL_library_init", sslLibraryInit),
    TLS_ENTRY("OPSSLWP_SSLv23_client_method", sslv23ClientMethod),
    TLS_ENTRY("OPSSLWP_SSL_CTX_free", sslCtxFree),
    TLS_ENTRY("OPSSLWP_SSL_ImportCtx", sslImportCtx),
};
#undef TLS_ENTRY
static_assert(sizeof kEntryNames / sizeof kEntryNames[0] == sizeof(TlsEntryPoints) / sizeof(void (*)()),
              "one exported name per entry point");

bool ResolveEntryPoints(void* handle, TlsEntryPoints* entry) {
    for (const EntryName& name : kEntryNames) {
        void* address = dlsym(handle, name.name);
        if (address == nullptr)
            return false;
        // Function and object pointers share one representation on every platform with dlsym.
        std::memcpy(reinterpret_cast<uint8_t*>(entry) + name.slot, &address, sizeof address);
    }
    return true;
}

} // namespace

const char* TlsLibrary_ConfiguredName(void) {
    const char* configured = std::getenv(TLS_WRAPPER_NAME_VARIABLE);
    return configured != nullptr && configured[0] != '\0' ? configured : TLS_WRAPPER_DEFAULT_NAME;
}

int32_t TlsLibrary_Load(TlsLibrary* library, const char* name) {
    if (library == nullptr || name == nullptr)
        return OS_E_BAD_ARGUMENT;
    if (library->handle != nullptr)
        return OS_OK;
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return OS_E_TLS_LOAD;
    TlsEntryPoints entry{};
    if (!ResolveEntryPoints(handle, &entry)) {
        dlclose(handle);
        return OS_E_TLS_LOAD;
    }
    entry.sslLibraryInit();
    void* context = entry.sslCtxNew(entry.sslv23ClientMethod());
    if (context == nullptr) {
        dlclose(handle);
        return OS_E_TLS_CONTEXT;
    }
    library->handle = handle;
    library->entry = entry;
    library->clientContext = context;
    return OS_OK;
}

void TlsLibrary_Unload(TlsLibrary* library) {
    if (library == nullptr || library->handle == nullptr)
        return;
    library->entry.sslCtxFree(library->clientContext);
    dlclose(library->handle);
    *library = TlsLibrary{};
}

// Loading the optional TLS wrapper library with dlopen, from a trusted path only.
#include "devctl/porting/tls_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "devctl/porting/async_service.h"
#include "devctl/porting/os_trace.h"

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

// Why a library may not be loaded: what is wrong ("is not owned by root") with which part ("its folder").
struct Refusal {
    const char* part;
    const char* reason;
};

// What is wrong with the owner or mode of an opened file or folder that is to supply code to the process, or
// nullptr when nothing is: only root may own it and only its owner may write it.
const char* UntrustedOwnerOrMode(int file) {
    struct stat status {};
    if (fstat(file, &status) != 0)
        return "cannot be examined";
    if (status.st_uid != 0)
        return "is not owned by root";
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "is writable by group or others";
    return nullptr;
}

bool IsRegularFile(int file) {
    struct stat status {};
    return fstat(file, &status) == 0 && S_ISREG(status.st_mode);
}

// Opens the library file at `path` when it may be loaded: on success the file is in *outFile (the caller
// closes it) and the refusal's reason is nullptr. The folder is opened first and the file through it without
// following a link, so the checks describe exactly the file that is then loaded, even if someone renames the
// folder meanwhile.
Refusal OpenTrustedLibrary(const char* path, int* outFile) {
    if (path[0] != '/')
        return {"the path", "is not absolute"};
    const char* lastSlash = std::strrchr(path, '/');
    const std::string folderPath = lastSlash == path ? std::string("/") : std::string(path, lastSlash);

    const int folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return {"its folder", "cannot be opened"};
    Refusal refusal{"its folder", UntrustedOwnerOrMode(folder)};
    int file = -1;
    if (refusal.reason == nullptr) {
        refusal.part = "the file";
        file = openat(folder, lastSlash + 1, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file < 0)
            refusal.reason = "is missing or a link";
        else if (!IsRegularFile(file))
            refusal.reason = "is not a regular file";
        else
            refusal.reason = UntrustedOwnerOrMode(file);
    }
    close(folder);
    if (refusal.reason != nullptr && file >= 0)
        close(file);
    else
        *outFile = file;
    return refusal;
}

// dlopen of the file already opened and checked, named through the process's own descriptor table.
void* OpenLibraryFile(int file) {
    char name[32];
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", file);
    return dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

} // namespace

const char* TlsLibrary_ConfiguredName(void) {
    const char* configured = secure_getenv(TLS_WRAPPER_NAME_VARIABLE);
    return configured != nullptr && configured[0] != '\0' ? configured : nullptr;
}

int32_t TlsLibrary_Load(TlsLibrary* library, const char* path) {
    if (library == nullptr || path == nullptr)
        return OS_E_BAD_ARGUMENT;
    if (library->handle != nullptr)
        return OS_OK;
    int file = -1;
    const Refusal refusal = OpenTrustedLibrary(path, &file);
    if (refusal.reason != nullptr) {
        OSTrace("[TlsLibrary_Load] not loading the TLS wrapper \"%s\": %s %s\r\n", path, refusal.part,
                refusal.reason);
        return OS_E_TLS_LOAD;
    }
    void* handle = OpenLibraryFile(file);
    close(file);
    if (handle == nullptr) {
        OSTrace("[TlsLibrary_Load] the TLS wrapper \"%s\" did not load: %s\r\n", path, dlerror());
        return OS_E_TLS_LOAD;
    }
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

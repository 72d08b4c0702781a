/*
 * Rechecks, after a failed create, the conditions under which a module cannot be made. It tests
 * them in order: an unreadable adapter list, more local IPv4 addresses than DRM_MAX_SOCKETS, then
 * a port below the unprivileged start without the bind capability. When none of these applies, it
 * reports a socket that could not be opened or bound.
 */
#include "discovery/drm_diagnosis.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "discovery/drm_sockets.h"
#include "platform/network_adapters.h"

namespace {

constexpr int kCapNetBindService = 10; // bit of the capability in the kernel's capability sets

bool MayBindPrivilegedPorts() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("CapEff:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> kCapNetBindService) & 1;
    }
    // A status without a CapEff line, or one that cannot be opened, counts as lacking the
    // capability.
    return false;
}

// -1 when the adapter list cannot be read.
long CountLocalAddresses() {
    PlatformAdapter* adapters = nullptr;
    uint32_t count = 0;
    if (Platform_GetAdapters(&adapters, &count) != 0)
        return -1;
    long addresses = 0;
    for (uint32_t a = 0; a < count; ++a) {
        for (uint32_t i = 0; i < adapters[a].addressCount; ++i)
            addresses += adapters[a].addresses[i].address != 0;
    }
    // The list is freed before returning, on the path where it was read.
    Platform_FreeAdapters(&adapters, count);
    return addresses;
}

} // namespace

void DRMDiagnosis_CreateFailure(uint16_t localPort, char* out, size_t size) {
    long addresses = CountLocalAddresses();
    if (addresses < 0)
        std::snprintf(out, size, "the network adapters could not be read");
    else if (addresses > DRM_MAX_SOCKETS)
        std::snprintf(out, size, "the PC has %ld local IPv4 addresses; discovery serves at most %d",
                      addresses, DRM_MAX_SOCKETS);
    else if (localPort < DRMSockets_UnprivilegedPortStart() && !MayBindPrivilegedPorts())
        std::snprintf(out, size,
                      "local port %u is below %u, the first port this process may bind, and the search's "
                      "port range has no port at or above it",
                      localPort, DRMSockets_UnprivilegedPortStart());
    else
        std::snprintf(out, size, "a discovery socket could not be opened or bound to local port %u",
                      localPort);
}

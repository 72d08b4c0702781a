// The firewall stand-in: registrations kept in the state store.
#include "platform/firewall.h"

#include "platform/state_store.h"

namespace {

// Size of the buffer that receives a stored name; the name itself is only read, never used.
constexpr unsigned kNameSize = 256;

} // namespace

FW_ERROR_CODE Platform_FirewallRegister(const char* imagePath, const char* name) {
    if (imagePath == nullptr || imagePath[0] == '\0' || name == nullptr || name[0] == '\0')
        return FW_ERR_INVALID_ARG;
    char listed[kNameSize];
    const int32_t found = Platform_StateRead(PLATFORM_FIREWALL_STORE, imagePath, listed, sizeof listed);
    // An existing record is kept as it is, even under another name, so registering twice writes
    // nothing.
    if (found == 0)
        return FW_NOERROR;
    // Any other read failure stops before writing, so an unreadable store is never overwritten.
    if (found != PLATFORM_E_NOT_FOUND)
        return FW_ERR_READ_LIST;
    return Platform_StateWrite(PLATFORM_FIREWALL_STORE, imagePath, name) == 0 ? FW_NOERROR : FW_ERR_ADD_TO_LIST;
}

FW_ERROR_CODE Platform_FirewallUnregister(const char* imagePath) {
    if (imagePath == nullptr || imagePath[0] == '\0')
        return FW_ERR_INVALID_ARG;
    const int32_t result = Platform_StateDelete(PLATFORM_FIREWALL_STORE, imagePath);
    // A missing entry counts as success, so unregistering twice or without a prior registration
    // returns FW_NOERROR.
    if (result == 0 || result == PLATFORM_E_NOT_FOUND)
        return FW_NOERROR;
    return FW_ERR_REMOVE_FROM_LIST;
}

int Platform_FirewallIsRegistered(const char* imagePath) {
    char listed[kNameSize];
    // A null path gives 0 without reading the store; any read failure also gives 0.
    return imagePath != nullptr && Platform_StateRead(PLATFORM_FIREWALL_STORE, imagePath, listed, sizeof listed) == 0;
}

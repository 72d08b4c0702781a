/*
 * Composes the full parameter name from an optional group prefix and a name. It refuses an empty
 * name, a name that begins or ends with "." or "_", and a result over PARAM_NAME_MAX characters,
 * and it checks all of these before writing anything into fullName.
 */
#include "devctl/param/param_name.h"

#include <cstring>

#include "base/os_result.h"
#include "devctl/param/param_result.h"

namespace {

bool IsEdgeCharacter(char c) {
    return c == '.' || c == '_';
}

} // namespace

int32_t ParamName_Compose(const char* groupPrefix, const char* name, char* fullName, size_t fullNameSize) {
    if (name == nullptr || fullName == nullptr || fullNameSize < PARAM_NAME_SIZE)
        return OS_E_BAD_ARGUMENT;
    const size_t nameLength = std::strlen(name);
    // An empty name would match the first parameter of the store, or the prefix itself with a trailing "_".
    if (nameLength == 0 || IsEdgeCharacter(name[0]) || IsEdgeCharacter(name[nameLength - 1]))
        return PARAM_E_BAD_NAME;
    const size_t prefixLength = groupPrefix != nullptr ? std::strlen(groupPrefix) : 0;
    // The prefix and the name are joined by one "_". For example, prefix "server_i0" (9
    // characters) and name "ftp_port" (8) give 9 + 1 + 8 = 18 characters, "server_i0_ftp_port",
    // well within 128.
    const size_t fullLength = prefixLength > 0 ? prefixLength + 1 + nameLength : nameLength;
    if (fullLength > PARAM_NAME_MAX)
        return PARAM_E_NAME_TOO_LONG;
    if (prefixLength > 0) {
        std::memcpy(fullName, groupPrefix, prefixLength);
        fullName[prefixLength] = '_';
        std::memcpy(fullName + prefixLength + 1, name, nameLength + 1);
    } else {
        // With no prefix, the name is copied with its terminator, so it stays as given.
        std::memcpy(fullName, name, nameLength + 1);
    }
    return PARAM_OK;
}

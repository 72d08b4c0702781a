/*
 * Holds what the three setter variants share. Every write goes through Write to the manager, and
 * booleans keep the spelling the device already uses. The provider operations check their code
 * before handing over to the variant's WriteMakerService or WriteCustomServer.
 */
#include "base/os_result.h"
#include "keeper/ddns_setter_variants.h"
#include "keeper/device_params.h"
#include "keeper/value_styles.h"

namespace {
// Room for the longest boolean word.
constexpr uint32_t kBooleanFieldSize = 16;
} // namespace

int32_t DDNSSetter_Common::Write(const std::string& name, const std::string& value) {
    return ServerManager_SetParamValue(manager_, name.c_str(), value.c_str(), 1);
}

int32_t DDNSSetter_Common::WriteBoolean(const std::string& name, bool value) {
    std::string current;
    // The current value is read only to learn its spelling, and a failed read stops before
    // anything is queued.
    if (int32_t result = DeviceParams_Read(manager_, name.c_str(), kBooleanFieldSize, &current))
        return result;
    bool currentValue = false;
    // For example, a current "Yes" makes false go out as "No". A spelling with no style gives no
    // word, so the write is refused.
    const char* word = BooleanStyle_Word(BooleanStyle_Of(current, &currentValue), value);
    if (!word)
        return OS_FAIL;
    return Write(name, word);
}

int32_t DDNSSetter_Common::SetEnabled(bool enabled) {
    return WriteBoolean("ddns_enable", enabled);
}

int32_t DDNSSetter_Common::SetCustomServer(uint32_t code, const std::string& server) {
    // Both checks come before any write, so a wrong code or an empty name queues nothing.
    if (code != kDdnsSetterCustomServer || server.empty())
        return OS_FAIL;
    return WriteCustomServer(server);
}

// The services of other providers are never set from here: the wizard offers only the maker's.
int32_t DDNSSetter_Common::SetProvider(uint32_t code) {
    // Codes 5 and 7 to 9 are refused here.
    if (code != kDdnsSetterMakerService)
        return OS_FAIL;
    return WriteMakerService();
}

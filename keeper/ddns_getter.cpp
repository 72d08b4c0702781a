/*
 * Holds the reading steps shared by the DDNS getters. Each value is read through DeviceParams_Read
 * into a field of up to 129 bytes, with a missing parameter counted as success; ReadTrue adds a
 * true-word test on top.
 */
#include "keeper/ddns_getter.h"

#include "keeper/ddns_getter_variants.h"
#include "keeper/device_params.h"
#include "keeper/value_styles.h"

namespace {
// Room for the longest DDNS value a device keeps (host and server names of up to 128 characters).
constexpr uint32_t kDdnsFieldSize = 129;
} // namespace

bool DDNSGetter_Common::Supported() {
    std::string value;
    // Only the read's result matters here; the value itself is discarded.
    return DeviceParams_Read(manager_, "ddns_enable", kDdnsFieldSize, &value) == SERVER_OK;
}

bool DDNSGetter_Common::Enabled() {
    // The read's code is dropped, so a failed read looks the same as a false value.
    int32_t result = SERVER_OK;
    return ReadTrue("ddns_enable", &result);
}

int32_t DDNSGetter_Common::Read(const std::string& name, std::string* value) {
    const int32_t result = DeviceParams_Read(manager_, name.c_str(), kDdnsFieldSize, value);
    return result == SERVER_E_PARAM_NOT_FOUND ? SERVER_OK : result;
}

// Returns true only when the read succeeded and the value is a true word; *result keeps the read's
// code, so callers can tell a failed read from a false value.
bool DDNSGetter_Common::ReadTrue(const std::string& name, int32_t* result) {
    std::string value;
    *result = Read(name, &value);
    return *result == SERVER_OK && BooleanStyle_IsTrueWord(value);
}

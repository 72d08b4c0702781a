/*
 * Reads DDNS settings for the firmware family whose parameter names start with prefix_. When
 * oemForm_ is set, Provider first matches ddns_provider against the OEM numbers. Otherwise, or
 * when no number matches, a true customenable means a custom server whose name is read as well,
 * and anything else means the maker service.
 */
#include <cstdint>
#include <string>

#include "keeper/ddns_getter_variants.h"

namespace {

// OEM firmware's numbers in "ddns_provider" for the services of other providers.
struct NumberedProvider {
    const char* number;
    uint32_t code;
};
// Numbers are compared as whole strings, so "26" is never taken for "2".
const NumberedProvider kNumberedProviders[] = {
    {"26", kDdnsGetterOtherProviderA},
    {"2", kDdnsGetterOtherProviderB},
    {"1", kDdnsGetterOtherProviderC},
};

} // namespace

int32_t DDNSGetter_General::Provider(uint32_t* code, std::string* server) {
    server->clear();
    if (oemForm_) {
        std::string number;
        // A failed read ends the call at once; an unlisted number falls through to the
        // custom-server check.
        if (int32_t result = Read("ddns_provider", &number))
            return result;
        for (const NumberedProvider& provider : kNumberedProviders) {
            if (number == provider.number) {
                *code = provider.code;
                return SERVER_OK;
            }
        }
    }
    int32_t result = SERVER_OK;
    if (ReadTrue(prefix_ + "customenable", &result)) {
        *code = kDdnsGetterCustomServer;
        return Read(prefix_ + "servername", server);
    }
    *code = kDdnsGetterMakerService;
    // This returns the customenable read's code, so a failed read still leaves *code set to the
    // maker service.
    return result;
}

int32_t DDNSGetter_General::HostName(std::string* hostName) {
    return Read(prefix_ + "hostname", hostName);
}

int32_t DDNSGetter_General::User(std::string* user) {
    return Read(prefix_ + "usernameemail", user);
}

int32_t DDNSGetter_General::Key(std::string* key) {
    return Read(prefix_ + "passwordkey", key);
}

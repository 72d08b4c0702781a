/*
 * Reads DDNS settings for firmware that names its provider by text in ddns_provider and keeps each
 * provider's fields under ddns_<name>_<field>. ProviderIndex finds that name in the brand's
 * provider table, and both Provider and ProviderField start from that position.
 */
#include <string>

#include "brand/brand.h"
#include "keeper/ddns_getter_variants.h"

// Returns false both on a failed read (*result nonzero) and on a name outside the table (*result
// SERVER_OK), so callers tell these cases apart by *result.
bool DDNSGetter_Marlow::ProviderIndex(size_t* index, int32_t* result) {
    std::string name;
    *result = Read("ddns_provider", &name);
    if (*result)
        return false;
    for (size_t i = 0; i < brand::kDdnsProviderCount; ++i) {
        if (name == brand::kDdnsProviderNames[i]) {
            *index = i;
            return true;
        }
    }
    return false;
}

int32_t DDNSGetter_Marlow::Provider(uint32_t* code, std::string* server) {
    server->clear();
    size_t index = 0;
    int32_t result = SERVER_OK;
    if (!ProviderIndex(&index, &result)) {
        // A name outside the table is some other service, never a position in the table.
        *code = kDdnsGetterUnlistedProvider;
        // For an unlisted name, result is still SERVER_OK, so the call succeeds with the unlisted
        // code.
        return result;
    }
    // The custom entry keeps its server under ddns_<name>_servername.
    if (index == brand::kDdnsCustomProviderIndex) {
        const std::string prefix = std::string("ddns_") + brand::kDdnsProviderNames[index];
        if ((result = Read(prefix + "_servername", server)))
            return result;
        // A custom server without a name is the maker service itself.
        *code = server->empty() ? kDdnsGetterMakerService : kDdnsGetterCustomServer;
        return SERVER_OK;
    }
    *code = static_cast<uint32_t>(index);
    return SERVER_OK;
}

int32_t DDNSGetter_Marlow::ProviderField(const char* field, std::string* value) {
    value->clear();
    size_t index = 0;
    int32_t result = SERVER_OK;
    // For an unlisted provider, value stays empty and the read's SERVER_OK is returned.
    if (!ProviderIndex(&index, &result))
        return result;
    // The field name is built from the provider's table name; for example, HostName reads
    // ddns_<name>_hostname.
    return Read(std::string("ddns_") + brand::kDdnsProviderNames[index] + "_" + field, value);
}

int32_t DDNSGetter_Marlow::HostName(std::string* hostName) {
    return ProviderField("hostname", hostName);
}

int32_t DDNSGetter_Marlow::User(std::string* user) {
    return ProviderField("usernameemail", user);
}

int32_t DDNSGetter_Marlow::Key(std::string* key) {
    return ProviderField("passwordkey", key);
}

/*
 * Writes the Marlow family, where "ddns_provider" holds a provider name from the brand table and
 * each provider has its own parameters. Setting a provider remembers its prefix, so later host
 * name, e-mail and key writes land under that provider.
 */
#include "base/os_result.h"
#include "brand/brand.h"
#include "keeper/ddns_setter_variants.h"

namespace {

std::string ProviderPrefix(size_t index) {
    // A table name "abc" gives "ddns_abc_", and its host name goes to "ddns_abc_hostname".
    return std::string("ddns_") + brand::kDdnsProviderNames[index] + "_";
}

} // namespace

int32_t DDNSSetter_Marlow::WriteMakerService() {
    const size_t index = brand::kDdnsMakerProviderIndex;
    const int32_t result = Write("ddns_provider", brand::kDdnsProviderNames[index]);
    // The prefix changes only after a successful write, so a failed one keeps the earlier
    // provider, or none.
    if (!result)
        prefix_ = ProviderPrefix(index);
    return result;
}

int32_t DDNSSetter_Marlow::WriteCustomServer(const std::string& server) {
    const size_t index = brand::kDdnsCustomProviderIndex;
    int32_t result = Write("ddns_provider", brand::kDdnsProviderNames[index]);
    if (!result)
        result = Write(ProviderPrefix(index) + "servername", server);
    // Both the provider name and the server name must be queued before the prefix moves to the
    // custom provider.
    if (!result)
        prefix_ = ProviderPrefix(index);
    return result;
}

int32_t DDNSSetter_Marlow::WriteProviderField(const char* field, const std::string& value) {
    // Until a provider write has succeeded the prefix is empty, and every field write fails
    // without queueing.
    if (prefix_.empty())
        return OS_FAIL;
    return Write(prefix_ + field, value);
}

int32_t DDNSSetter_Marlow::SetHostName(const std::string& hostName) {
    return WriteProviderField("hostname", hostName);
}

int32_t DDNSSetter_Marlow::SetUser(const std::string& user) {
    return WriteProviderField("usernameemail", user);
}

int32_t DDNSSetter_Marlow::SetKey(const std::string& key) {
    return WriteProviderField("passwordkey", key);
}

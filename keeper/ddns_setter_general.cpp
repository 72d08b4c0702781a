/*
 * Writes the general family's block, whose prefix is given at construction. Both providers set
 * "ddns_provider" to the maker's number "5" and are told apart only by "customenable".
 */
#include "keeper/ddns_setter_variants.h"

namespace {
// The maker service's number in "ddns_provider", with or without a custom server.
constexpr char kMakerProviderNumber[] = "5";
} // namespace

int32_t DDNSSetter_General::WriteMakerService() {
    // Each step runs only after the previous one returned 0, so the first failure is returned and
    // the later writes are not queued.
    int32_t result = WriteBoolean(prefix_ + "customenable", false);
    return result ? result : Write("ddns_provider", kMakerProviderNumber);
}

int32_t DDNSSetter_General::WriteCustomServer(const std::string& server) {
    int32_t result = WriteBoolean(prefix_ + "customenable", true);
    // Flag, server name, then provider number.
    if (!result)
        result = Write(prefix_ + "servername", server);
    return result ? result : Write("ddns_provider", kMakerProviderNumber);
}

int32_t DDNSSetter_General::SetHostName(const std::string& hostName) {
    return Write(prefix_ + "hostname", hostName);
}

int32_t DDNSSetter_General::SetUser(const std::string& user) {
    return Write(prefix_ + "usernameemail", user);
}

int32_t DDNSSetter_General::SetKey(const std::string& key) {
    return Write(prefix_ + "passwordkey", key);
}

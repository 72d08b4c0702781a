#include "keeper/ddns_setter_variants.h"

namespace {
// The maker service's number in "ddns_provider", with or without a custom server.
constexpr char kMakerProviderNumber[] = "5";
} // namespace

int32_t DDNSSetter_General::WriteMakerService() {
    int32_t result = WriteBoolean("ddns_1_customenable", false);
    return result ? result : Write("ddns_provider", kMakerProviderNumber);
}

int32_t DDNSSetter_General::WriteCustomServer(const std::string& server) {
    int32_t result = WriteBoolean("ddns_1_customenable", true);
    if (!result)
        result = Write("ddns_1_servername", server);
    return result ? result : Write("ddns_provider", kMakerProviderNumber);
}

int32_t DDNSSetter_General::SetHostName(const std::string& hostName) {
    return Write("ddns_1_hostname", hostName);
}

int32_t DDNSSetter_General::SetUser(const std::string& user) {
    return Write("ddns_1_usernameemail", user);
}

int32_t DDNSSetter_General::SetKey(const std::string& key) {
    return Write("ddns_1_passwordkey", key);
}

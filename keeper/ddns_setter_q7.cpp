/*
 * Writes the Q7 family's "ddns_qmtx_..." parameters, each together with its "temp" twin. Both
 * providers set "ddns_provider" to "5" and differ only in the two custom-server flags.
 */
#include "keeper/ddns_setter_variants.h"

namespace {
constexpr char kMakerProviderNumber[] = "5";
} // namespace

int32_t DDNSSetter_Q7::WriteCustomFlags(bool custom) {
    int32_t result = WriteBoolean("ddns_qmtx_customserver", custom);
    if (!result)
        result = WriteBoolean("ddns_qmtx_tempcustomserver", custom);
    return result ? result : Write("ddns_provider", kMakerProviderNumber);
}

int32_t DDNSSetter_Q7::WriteMakerService() {
    return WriteCustomFlags(false);
}

int32_t DDNSSetter_Q7::WriteCustomServer(const std::string& server) {
    // The server name goes out before the flags turn on, and a failed write leaves the flags as
    // they were.
    int32_t result = Write("ddns_qmtx_servername", server);
    if (!result)
        result = Write("ddns_qmtx_tempservername", server);
    return result ? result : WriteCustomFlags(true);
}

// The device keeps the host name without its domain: "cam.example.net" is "cam" in domain "example.net".
int32_t DDNSSetter_Q7::SetHostName(const std::string& hostName) {
    // The name splits at its first dot. For "cam.example.net" the dot is at 3, giving host "cam"
    // and domain "example.net". "a.b.c" gives "a" and "b.c".
    const size_t dot = hostName.find('.');
    const std::string host = hostName.substr(0, dot);
    // Without a dot the whole text is the host and the domain is written empty, clearing the
    // previous one.
    const std::string domain = dot == std::string::npos ? std::string() : hostName.substr(dot + 1);
    // The four writes stop at the first failure, so a later twin can stay unwritten.
    int32_t result = Write("ddns_qmtx_hostname", host);
    if (!result)
        result = Write("ddns_qmtx_temphostnameonly", host);
    if (!result)
        result = Write("ddns_qmtx_domainname", domain);
    return result ? result : Write("ddns_qmtx_tempdomainname", domain);
}

int32_t DDNSSetter_Q7::SetUser(const std::string& user) {
    return Write("ddns_qmtx_email", user);
}

int32_t DDNSSetter_Q7::SetKey(const std::string& key) {
    return Write("ddns_qmtx_key", key);
}

/*
 * Reads the Q7 family's "ddns_qmtx_..." parameters, where the custom-server flag decides both the
 * provider code reported and which domain completes the stored host name.
 */
#include <string>

#include "brand/brand.h"
#include "keeper/ddns_getter_variants.h"

int32_t DDNSGetter_Q7::Provider(uint32_t* code, std::string* server) {
    server->clear();
    int32_t result = SERVER_OK;
    // If the flag is not a true word, the maker service is reported with the flag read's code, so
    // a failed read still returns nonzero.
    if (ReadTrue("ddns_qmtx_customserver", &result)) {
        *code = kDdnsGetterCustomServer;
        return Read("ddns_qmtx_servername", server);
    }
    *code = kDdnsGetterMakerService;
    return result;
}

// The device keeps the host name and its domain apart; the domain is the custom server's own or the
// maker's.
int32_t DDNSGetter_Q7::HostName(std::string* hostName) {
    std::string host;
    if (int32_t result = Read("ddns_qmtx_hostname", &host))
        return result;
    hostName->clear();
    // An empty stored host name gives an empty result without reading the flag or any domain.
    if (host.empty())
        return SERVER_OK;
    int32_t result = SERVER_OK;
    std::string domain = brand::kMakerDdnsDomain;
    if (ReadTrue("ddns_qmtx_customserver", &result))
        result = Read("ddns_qmtx_domainname", &domain);
    if (result)
        return result;
    *hostName = host + "." + domain;
    return SERVER_OK;
}

int32_t DDNSGetter_Q7::User(std::string* user) {
    return Read("ddns_qmtx_email", user);
}

int32_t DDNSGetter_Q7::Key(std::string* key) {
    return Read("ddns_qmtx_key", key);
}

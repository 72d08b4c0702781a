// One request of the DDNS page to the maker's DDNS service, registering a host name or asking the service
// to mail the key again, and running it through the DDNS client library. GUI-free: the page builds the
// request from its controls on the GUI thread, a worker runs it.
#ifndef SETROVA_SETTINGS_DDNS_REQUEST_H
#define SETROVA_SETTINGS_DDNS_REQUEST_H

#include <cstdint>
#include <string>

enum TDDNSOperation : uint32_t {
    kDdnsOperationRegister = 0,
    kDdnsOperationRequestKey = 1,
};

// The time the service is given for one operation, retries included.
constexpr uint32_t kDdnsRequestTimeoutSeconds = 30;

struct TDDNSClientInfo {
    std::string serverName;   // the maker DDNS server, or the custom server the user named
    std::string fullHostName; // the host name followed by the domain label (".kavo300.example")
    std::string email;
    std::string key;
    std::string firmwareVersion; // of the device, from the keeper
    uint8_t mac[6] = {};         // of the device, from the keeper
    uint32_t operation = kDdnsOperationRegister;
    uint32_t timeoutSeconds = kDdnsRequestTimeoutSeconds;

    // Whether a registration of `other` would send the service the same account (server, host name,
    // e-mail and key).
    bool SameAccount(const TDDNSClientInfo& other) const {
        return serverName == other.serverName && fullHostName == other.fullHostName && email == other.email &&
               key == other.key;
    }
};

// Runs the request on a DDNS client made for it and released afterwards: DDNSClient_QMTXRegister or
// DDNSClient_QMTXRequestKey with the maker service's provider code. 0 or a result of ddns/ddns_result.h; a
// text longer than the service takes is refused with DDNS_E_INVALIDARG before any traffic. Blocks for up
// to the request's time-out.
int32_t DdnsRequest_Run(const TDDNSClientInfo& request);

#endif

// The public-address check: four check-IP services tried in rotation, one per call. Each service answers a
// GET of its path with a page that names the address after its marker.
#include <arpa/inet.h>
#include <string.h>

#include "brand/brand.h"
#include "ddns/ddns_client_context.h"
#include "devctl/porting/os_trace.h"

namespace {

// What each service answers, in rotation order; the hosts and ports are the brand's.
struct CheckIpService {
    const char* name; // for traces
    const char* path;
    const char* marker; // nullptr: the first dotted number of the answer
};

const CheckIpService kServices[DDNS_CHECKIP_SERVICE_COUNT] = {
    {"DDNSClient_CheckIP_Service0", "/ip.php", nullptr},
    {"DDNSClient_CheckIP_Service1", "/", "Current Address:"},
    {"DDNSClient_CheckIP_Service2", "/", "Current IP Address:"},
    {"DDNSClient_CheckIP_Service3", "/", "IPAddress:"},
};
static_assert(DDNS_CHECKIP_SERVICE_COUNT == brand::kCheckIpServiceCount, "one host per check-IP service");

// One check-IP exchange: the answer's address becomes the client's current IP.
int32_t CheckIPRoutine(DDNSClient* client, const char* host, uint16_t port, const char* path,
                       const char* marker, const char* userAgent) {
    const uint32_t timeout = client->timeoutSeconds ? client->timeoutSeconds : DDNS_DEFAULT_CHECKIP_TIMEOUT;
    const int32_t result = DDNSClient_Communicate(client, host, port, path, timeout, userAgent);
    if (result != DDNS_OK)
        return result;
    if (DDNSClient_GetIP(client->response, marker, client->currentIp) != DDNS_OK) {
        OSTrace("[DDNSClient_CheckIPRoutine] Get IP failed\r\n");
        return DDNS_FAIL;
    }
    return DDNS_OK;
}

} // namespace

int32_t DDNSClient_CheckIP_General(DDNSClient* client) {
    if (!client) {
        OSTrace("[DDNSClient_CheckIP_General] Invalid arguments\r\n");
        return DDNS_E_INVALIDARG;
    }
    const uint32_t index = client->checkIpIndex % DDNS_CHECKIP_SERVICE_COUNT;
    const CheckIpService& service = kServices[index];
    OSTrace("[%s] %s\r\n", service.name, client->checkIpHosts[index]);
    const int32_t result =
        CheckIPRoutine(client, client->checkIpHosts[index], brand::kCheckIpServices[index].port, service.path,
                       service.marker, client->firmwareVersion);
    // The rotation moves on whatever the outcome; the caller picks the start of its next attempt.
    client->checkIpIndex = (index + 1) % DDNS_CHECKIP_SERVICE_COUNT;
    return result;
}

int32_t DDNSClient_GetPublicIP(DDNSClient* client, uint32_t timeoutSeconds, uint32_t* outIp,
                               uint32_t startIndex) {
    if (!client || !outIp || !timeoutSeconds) {
        OSTrace("[DDNSClient_GetPublicIP] Invalid arguments\r\n");
        return DDNS_E_INVALIDARG;
    }
    client->timeoutSeconds = timeoutSeconds;
    client->checkIpIndex = startIndex & 3u;
    const int32_t result = DDNSClient_CheckIP_General(client);
    if (result == DDNS_OK)
        *outIp = inet_addr(client->currentIp);
    return result;
}

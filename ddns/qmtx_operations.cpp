// The maker service's operations: register a host name, ask for the key again, check the public address.
// Register and request key retry their exchange while it fails for the network, until their time-out has
// passed; a registration whose answer never came is checked against DNS before it counts as failed.
#include <arpa/inet.h>
#include <string.h>

#include "base/os_result.h"
#include "brand/brand.h"
#include "ddns/ddns_client_context.h"
#include "devctl/porting/os_time.h"
#include "devctl/porting/os_trace.h"

namespace {

// Between two attempts, so that a service that keeps failing is not flooded with connections.
constexpr uint32_t kRetryPauseMs = 1000;

uint32_t NowMs() {
    uint32_t now = 0;
    OSTime_GetTickCount(&now);
    return now;
}

int32_t Exchange(DDNSClient* client, uint32_t defaultTimeout, int type) {
    const uint32_t timeout = client->timeoutSeconds ? client->timeoutSeconds : defaultTimeout;
    return DDNSClient_Communicate_QMTX_TCP(client, client->serverName, brand::kMakerDdnsPort, timeout, type);
}

bool ValidProvider(const char* function, const DDNSRegisterSetting* settings) {
    if (settings->provider == DDNS_PROVIDER_MAKER || settings->provider == DDNS_PROVIDER_MAKER_CUSTOM)
        return true;
    OSTrace("[%s] Invalid service provider: %u\r\n", function, settings->provider);
    return false;
}

int32_t CopySettings(DDNSClient* client, const DDNSRegisterSetting* settings,
                     int32_t (*process)(DDNSClient*, const DDNSRegisterSetting*)) {
    OSSemaphore_Wait(client->settingsLock, OS_INFINITE);
    const int32_t result = process(client, settings);
    OSSemaphore_Post(client->settingsLock);
    return result;
}

// Runs `attempt` until it ends other than with DDNS_E_NETWORK or the time-out has passed; -1 when none ran.
template <typename Attempt> int32_t Retry(uint32_t timeoutSeconds, Attempt attempt) {
    const uint32_t start = NowMs();
    const uint32_t limit = timeoutSeconds * 1000;
    int32_t result = DDNS_FAIL;
    while (NowMs() - start <= limit) {
        result = attempt();
        if (result != DDNS_E_NETWORK)
            break;
        const uint32_t used = NowMs() - start;
        if (used >= limit)
            break;
        OSSleep(limit - used < kRetryPauseMs ? limit - used : kRetryPauseMs);
    }
    return result;
}

// A registration whose request went out but whose answer never came: it counts as done when the host name
// already resolves to the public address the service reports.
int32_t CheckRegistrationByDns(DDNSClient* client, uint32_t* registered) {
    uint32_t resolved = 0;
    if (DDNSClient_DNSresolve(client->hostName, &resolved) != DDNS_OK)
        return DDNS_E_RECEIVE;
    if (DDNSClient_CheckIP_QMTX(client) != DDNS_OK)
        return DDNS_E_RECEIVE;
    if (inet_addr(client->currentIp) != resolved)
        return DDNS_E_RECEIVE;
    *registered = resolved;
    return DDNS_OK;
}

int32_t DDNSClient_Register_QMTX(DDNSClient* client, uint32_t* outIp) {
    const int32_t result = Exchange(client, DDNS_DEFAULT_REGISTER_TIMEOUT, QMTX_REQUEST_REGISTER);
    if (result == DDNS_E_RECEIVE)
        return CheckRegistrationByDns(client, outIp);
    if (result != DDNS_OK)
        return result;
    char address[DDNS_IP_TEXT_SIZE];
    const int32_t outcome =
        DDNSClient_ProcessResponse_QMTXRegister(client->response, client->hostName, address);
    if (outcome == DDNS_OK && address[0])
        *outIp = inet_addr(address);
    return outcome;
}

int32_t DDNSClient_RequestKey_QMTX(DDNSClient* client) {
    const int32_t result = Exchange(client, DDNS_DEFAULT_REQUESTKEY_TIMEOUT, QMTX_REQUEST_KEY);
    return result == DDNS_OK ? DDNSClient_ProcessResponse_QMTXRequestKey(client->response) : result;
}

} // namespace

namespace {

// What register and request key share: the arguments, the provider, the settings copied under the lock, the
// time-out (the operation's default when 0), then the attempts.
template <typename Attempt>
int32_t RunOperation(const char* function, DDNSClient* client, const DDNSRegisterSetting* settings,
                     bool outputGiven, uint32_t timeoutSeconds, uint32_t defaultTimeout,
                     int32_t (*process)(DDNSClient*, const DDNSRegisterSetting*), Attempt attempt) {
    if (!client || !settings || !outputGiven) {
        OSTrace("[%s] Invalid arguments\r\n", function);
        return DDNS_E_INVALIDARG;
    }
    if (!ValidProvider(function, settings))
        return DDNS_E_INVALIDARG;
    const int32_t copied = CopySettings(client, settings, process);
    if (copied != DDNS_OK)
        return copied;
    client->timeoutSeconds = timeoutSeconds ? timeoutSeconds : defaultTimeout;
    return Retry(client->timeoutSeconds, attempt);
}

} // namespace

int32_t DDNSClient_QMTXRegister(DDNSClient* client, const DDNSRegisterSetting* settings,
                                uint32_t timeoutSeconds, uint32_t* outIp) {
    return RunOperation("DDNSClient_QMTXRegister", client, settings, outIp != nullptr, timeoutSeconds,
                        DDNS_DEFAULT_REGISTER_TIMEOUT, DDNSClient_ProcessRegisterSettings,
                        [client, outIp] { return DDNSClient_Register_QMTX(client, outIp); });
}

int32_t DDNSClient_QMTXRequestKey(DDNSClient* client, const DDNSRegisterSetting* settings,
                                  uint32_t timeoutSeconds) {
    return RunOperation("DDNSClient_QMTXRequestKey", client, settings, true, timeoutSeconds,
                        DDNS_DEFAULT_REQUESTKEY_TIMEOUT, DDNSClient_ProcessRequestKeySettings,
                        [client] { return DDNSClient_RequestKey_QMTX(client); });
}

int32_t DDNSClient_CheckIP_QMTX(DDNSClient* client) {
    if (!client || !client->serverName[0]) {
        OSTrace("[DDNSClient_CheckIP_QMTX] Invalid arguments\r\n");
        return DDNS_E_INVALIDARG;
    }
    const int32_t result = Exchange(client, DDNS_DEFAULT_CHECKIP_TIMEOUT, QMTX_REQUEST_CHECKIP);
    if (result != DDNS_OK)
        return result;
    const char* answer = strstr(client->response, "retc=0:");
    if (!answer || DDNSClient_GetIP(answer + strlen("retc=0:"), nullptr, client->currentIp) != DDNS_OK) {
        OSTrace("[DDNSClient_CheckIPRoutine] Get IP failed\r\n");
        return DDNS_FAIL;
    }
    return DDNS_OK;
}

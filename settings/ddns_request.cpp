#include "settings/ddns_request.h"

#include <cstdio>
#include <cstring>

#include "ddns/ddns_client.h"

namespace {

// The registration flags the DDNS page has always passed; the server-given bit (0x100) stays clear, so the
// client's own server name is used.
constexpr uint32_t kRegisterFlags = 30;
// What the service is told when the device reported no firmware version.
const char* const kNoFirmwareVersion = "0000";

// Copies `text` into a field of `size` bytes; false, leaving the field empty, when it does not fit (a name
// or key cut short would register something other than what the user typed).
template <size_t size> bool CopyField(char (&field)[size], const std::string& text) {
    if (text.size() >= size)
        return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

bool FillConfig(const TDDNSClientInfo& request, DDNSClientConfig* config) {
    config->version = DDNSCLIENT_INTERFACE_VERSION;
    std::snprintf(config->mac, sizeof config->mac, "%02X%02X%02X%02X%02X%02X", request.mac[0], request.mac[1],
                  request.mac[2], request.mac[3], request.mac[4], request.mac[5]);
    const std::string& firmware =
        request.firmwareVersion.empty() ? kNoFirmwareVersion : request.firmwareVersion;
    return CopyField(config->firmwareVersion, firmware) && CopyField(config->serverName, request.serverName);
}

bool FillSettings(const TDDNSClientInfo& request, DDNSRegisterSetting* settings) {
    settings->flags = kRegisterFlags;
    settings->enabled = 1;
    settings->provider = DDNS_PROVIDER_MAKER;
    return CopyField(settings->hostName, request.fullHostName) && CopyField(settings->email, request.email) &&
           request.key.size() <= DDNS_KEY_MAX && CopyField(settings->key, request.key);
}

} // namespace

int32_t DdnsRequest_Run(const TDDNSClientInfo& request) {
    DDNSClientConfig config{};
    DDNSRegisterSetting settings{};
    if (!FillConfig(request, &config) || !FillSettings(request, &settings))
        return DDNS_E_INVALIDARG;

    DDNSClient* client = nullptr;
    int32_t result = DDNSClient_Initial(&client, &config);
    if (result != DDNS_OK)
        return result;
    if (request.operation == kDdnsOperationRegister) {
        uint32_t registeredAddress = 0; // the page does not show it
        result = DDNSClient_QMTXRegister(client, &settings, request.timeoutSeconds, &registeredAddress);
    } else {
        result = DDNSClient_QMTXRequestKey(client, &settings, request.timeoutSeconds);
    }
    DDNSClient_Release(&client);
    return result;
}

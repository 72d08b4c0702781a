// The maker service's request lines and the copy of the registration settings they are composed from. Every
// field is checked before it is copied: a value longer than the service takes is refused rather than cut
// (the service would register another name than the device keeps), and CR, LF and other control characters
// are refused so that no value can end the line or change what it asks.
#include <stdio.h>
#include <string.h>

#include "ddns/ddns_client_context.h"
#include "devctl/porting/os_trace.h"
#include "netenv/net_utility.h"

namespace {

bool ArgumentsGiven(const char* name, const DDNSClient* client, const char* buffer, uint32_t size) {
    if (client && buffer && size)
        return true;
    OSTrace("[%s] Invalid arguments\r\n", name);
    return false;
}

// Writes the formatted line; DDNS_E_INVALIDARG when it does not fit whole.
template <typename... Fields>
int32_t ComposeLine(const char* name, char* buffer, uint32_t size, const char* format, Fields... fields) {
    const int written = snprintf(buffer, size, format, fields...);
    if (written < 0 || static_cast<uint32_t>(written) >= size) {
        buffer[0] = '\0';
        OSTrace("[%s] request does not fit\r\n", name);
        return DDNS_E_INVALIDARG;
    }
    return DDNS_OK;
}

// One field of the settings: present (when required), within its limit, free of control characters.
// `what` names it in the trace ("E-mail", "password", "hostname").
int32_t TakeField(const char* function, const char* what, const char* value, uint32_t fieldSize,
                  uint32_t maxLength, char* into) {
    if (!value[0]) {
        OSTrace("[%s] Need %s for QMTX DDNS\r\n", function, what);
        return DDNS_E_INVALIDARG;
    }
    if (!DDNSClient_IsLineSafeText(value, fieldSize, maxLength)) {
        OSTrace("[%s] Invalid %s for QMTX DDNS\r\n", function, what);
        return DDNS_E_INVALIDARG;
    }
    memcpy(into, value, strlen(value) + 1);
    return DDNS_OK;
}

// The server: the settings' own with DDNS_FLAG_SERVER_GIVEN, else the one the client was created with.
int32_t TakeServer(const char* function, DDNSClient* client, const DDNSRegisterSetting* settings) {
    if (settings->flags & DDNS_FLAG_SERVER_GIVEN) {
        if (!settings->serverName[0]) {
            OSTrace("[%s] Need server name for QMTX DDNS\r\n", function);
            return DDNS_E_SERVERNAME;
        }
        if (!DDNSClient_IsLineSafeText(settings->serverName, sizeof settings->serverName,
                                       DDNS_SERVER_SIZE - 1) ||
            !NetUtility_IsValidDomainName(settings->serverName)) {
            OSTrace("[%s] Invalid QMTX DDNS server name\r\n", function);
            return DDNS_E_SERVERNAME;
        }
        memcpy(client->serverName, settings->serverName, strlen(settings->serverName) + 1);
    }
    if (!client->serverName[0]) {
        OSTrace("[%s] Need server name for QMTX DDNS\r\n", function);
        return DDNS_E_SERVERNAME;
    }
    return DDNS_OK;
}

} // namespace

int32_t DDNSClient_ProcessRegisterSettings(DDNSClient* client, const DDNSRegisterSetting* settings) {
    static const char* const kName = "DDNSClient_ProcessRegisterSettings";
    int32_t result = TakeField(kName, "E-mail", settings->email, sizeof settings->email, DDNS_EMAIL_SIZE - 1,
                               client->email);
    if (result == DDNS_OK)
        result = TakeField(kName, "password", settings->key, sizeof settings->key, DDNS_KEY_MAX, client->key);
    if (result == DDNS_OK)
        result = TakeField(kName, "hostname", settings->hostName, sizeof settings->hostName,
                           DDNS_HOST_SIZE - 1, client->hostName);
    return result == DDNS_OK ? TakeServer(kName, client, settings) : result;
}

int32_t DDNSClient_ProcessRequestKeySettings(DDNSClient* client, const DDNSRegisterSetting* settings) {
    static const char* const kName = "DDNSClient_ProcessRequestKeySettings";
    int32_t result = TakeField(kName, "E-mail", settings->email, sizeof settings->email, DDNS_EMAIL_SIZE - 1,
                               client->email);
    if (result == DDNS_OK)
        result = TakeField(kName, "hostname", settings->hostName, sizeof settings->hostName,
                           DDNS_HOST_SIZE - 1, client->hostName);
    return result == DDNS_OK ? TakeServer(kName, client, settings) : result;
}

int32_t DDNSClient_ComposeQMTXCheckIPRequest(const DDNSClient* client, char* buffer, uint32_t size) {
    if (!ArgumentsGiven("DDNSClient_ComposeQMTXCheckIPRequest", client, buffer, size))
        return DDNS_E_INVALIDARG;
    return ComposeLine("DDNSClient_ComposeQMTXCheckIPRequest", buffer, size, "checkIP&%s", client->salt);
}

int32_t DDNSClient_ComposeQMTXRegisterRequest(const DDNSClient* client, char* buffer, uint32_t size) {
    if (!ArgumentsGiven("DDNSClient_ComposeQMTXRegisterRequest", client, buffer, size))
        return DDNS_E_INVALIDARG;
    return ComposeLine("DDNSClient_ComposeQMTXRegisterRequest", buffer, size,
                       "salt=%s&MAC=%s&email=%s&key=%s&hostname=%s&firmwareversion=%s", client->salt,
                       client->mac, client->email, client->key, client->hostName, client->firmwareVersion);
}

int32_t DDNSClient_ComposeQMTXRequestKeyRequest(const DDNSClient* client, char* buffer, uint32_t size) {
    if (!ArgumentsGiven("DDNSClient_ComposeQMTXRequestKeyRequest", client, buffer, size))
        return DDNS_E_INVALIDARG;
    return ComposeLine("DDNSClient_ComposeQMTXRequestKeyRequest", buffer, size,
                       "forgetpassword&salt=%s&email=%s&hostname=%s", client->salt, client->email,
                       client->hostName);
}

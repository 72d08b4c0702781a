// The client object: creation with its checks, release, and the per-client check-IP hosts.
#include <stdlib.h>
#include <string.h>

#include "brand/brand.h"
#include "ddns/ddns_client_context.h"
#include "devctl/porting/os_trace.h"
#include "netenv/net_utility.h"

namespace {

// Copies at most `maxLength` characters of `text` and terminates the copy.
void CopyText(char* into, const char* text, size_t maxLength) {
    // strnlen stops at maxLength, so `into` must hold maxLength + 1 bytes; each caller passes its
    // field size minus one.
    const size_t length = strnlen(text, maxLength);
    memcpy(into, text, length);
    into[length] = '\0';
}

// Only the first maxLength bytes, or those before the NUL, are examined; an empty text passes.
bool HasNoControlCharacter(const char* text, size_t maxLength) {
    const size_t length = strnlen(text, maxLength);
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == 0x7F)
            return false;
    return true;
}

} // namespace

int DDNSClient_IsLineSafeText(const char* text, uint32_t size, uint32_t maxLength) {
    if (!text)
        return 0;
    // A length equal to size means no NUL lies inside the field. For example, with size 64 and
    // maxLength 63, a 63-character name passes, while 64 non-NUL bytes fail.
    const size_t length = strnlen(text, size);
    return length < size && length <= maxLength && HasNoControlCharacter(text, length);
}

int32_t DDNSClient_Initial(DDNSClient** outClient, const DDNSClientConfig* config) {
    if (!outClient || !config) {
        OSTrace("[DDNSClient_Initial] Invalid arguments\r\n");
        return DDNS_E_INVALIDARG;
    }
    *outClient = nullptr;
    // Checked before any allocation, so a mismatch leaves nothing to free.
    if (config->version != DDNSCLIENT_INTERFACE_VERSION) {
        OSTrace("[DDNSClient_Initial] Invalid version\r\n");
        return DDNS_E_VERSION;
    }
    auto* client = static_cast<DDNSClient*>(calloc(1, sizeof(DDNSClient)));
    if (!client) {
        OSTrace("[DDNSClient_Initial] malloc error\r\n");
        return DDNS_E_NOMEMORY;
    }
    // The checks stop at the first failure. result carries that error past the later steps to the
    // single release path below.
    int32_t result = DDNS_OK;
    // The MAC may fill its field without a NUL, so its length is bounded by the field size.
    const uint32_t macLength = static_cast<uint32_t>(strnlen(config->mac, sizeof config->mac));
    if (!NetUtility_IsValidMACAddr(config->mac, macLength)) {
        OSTrace("[DDNSClient_Initial] Invalid MAC address\r\n");
        result = DDNS_E_MAC;
    } else if (!config->firmwareVersion[0]) {
        OSTrace("[DDNSClient_Initial] Need firmware version\r\n");
        result = DDNS_E_FIRMWARE;
    } else if (!HasNoControlCharacter(config->firmwareVersion, DDNS_FIRMWARE_SIZE - 1)) {
        // It goes into the register line as the device reported it.
        OSTrace("[DDNSClient_Initial] Invalid firmware version\r\n");
        result = DDNS_E_FIRMWARE;
    }
    if (result == DDNS_OK) {
        CopyText(client->mac, config->mac, DDNS_MAC_SIZE - 1);
        CopyText(client->firmwareVersion, config->firmwareVersion, DDNS_FIRMWARE_SIZE - 1);
        for (size_t i = 0; i < DDNS_CHECKIP_SERVICE_COUNT; ++i)
            CopyText(client->checkIpHosts[i], brand::kCheckIpServices[i].host, HTTPCLIENT_HOST_SIZE - 1);
        if (config->serverName[0]) {
            // A name that does not fit or does not resolve is only traced; registration then lacks a server.
            if (DDNSClient_IsLineSafeText(config->serverName, sizeof config->serverName,
                                          DDNS_SERVER_SIZE - 1) &&
                NetUtility_IsValidDomainName(config->serverName))
                CopyText(client->serverName, config->serverName, DDNS_SERVER_SIZE - 1);
            else
                OSTrace("[DDNSClient_Initial] Invalid QMTX DDNS server name: %.*s\r\n", DDNS_SERVER_SIZE - 1,
                        config->serverName);
        }
        if (OSSemaphore_Initial(&client->settingsLock, 1, 1) != 0) {
            OSTrace("[DDNSClient_Initial] OSSemaphore_Initial failed\r\n");
            result = DDNS_E_SEMAPHORE;
        }
    }
    if (result == DDNS_OK) {
        const int32_t created = HTTPClient_Create(&client->http, HTTPCLIENT_INTERFACE_VERSION);
        if (created != HTTPCLIENT_OK) {
            OSTrace("[DDNSClient_Initial] create HTTP client failed (%8x)\r\n",
                    static_cast<unsigned>(created));
            result = DDNS_E_HTTPCLIENT;
        }
    }
    if (result != DDNS_OK) {
        // calloc zeroed the client, so Release frees only the HTTP client and lock that were
        // actually made.
        DDNSClient_Release(&client);
        return result;
    }
    *outClient = client;
    return DDNS_OK;
}

int32_t DDNSClient_Release(DDNSClient** client) {
    // A null or already cleared handle returns DDNS_OK at once, so a second release does nothing.
    if (!client || !*client)
        return DDNS_OK;
    DDNSClient* c = *client;
    if (c->http)
        HTTPClient_Release(&c->http);
    if (c->settingsLock)
        OSSemaphore_Release(&c->settingsLock);
    // The key stays in memory no longer than the client.
    memset(c->key, 0, sizeof c->key);
    free(c);
    *client = nullptr;
    return DDNS_OK;
}

int32_t DDNSClient_SetCheckIPHost(DDNSClient* client, uint32_t index, const char* host) {
    // The host must be non-empty, end inside HTTPCLIENT_HOST_SIZE bytes and hold no control
    // character; a refused host leaves the previous one in place.
    if (!client || index >= DDNS_CHECKIP_SERVICE_COUNT || !host || !host[0] ||
        !DDNSClient_IsLineSafeText(host, HTTPCLIENT_HOST_SIZE, HTTPCLIENT_HOST_SIZE - 1)) {
        OSTrace("[DDNSClient_SetCheckIPHost] Invalid arguments\r\n");
        return DDNS_E_INVALIDARG;
    }
    CopyText(client->checkIpHosts[index], host, HTTPCLIENT_HOST_SIZE - 1);
    return DDNS_OK;
}

const char* DDNSClient_CurrentIP(const DDNSClient* client) {
    // A null client gives an empty static text rather than null, so the result can always be
    // printed.
    return client ? client->currentIp : "";
}

// The write side's setters: each checks its value, queues the change in the manager's pending batch (the
// parameter must exist on the device: a missing one is refused, never created) and updates the keeper's
// copy only once the change is queued, so the keeper never shows a change the batch does not hold.
#include <string>
#include <utility>
#include <vector>

#include "base/os_result.h"
#include "keeper/device_generation.h"
#include "keeper/server_keeper.h"
#include "keeper/wireless_write.h"

namespace {

// Longest texts, in bytes of the device's 8-bit values.
constexpr size_t kHostNameMax = 128;
constexpr size_t kRootPasswordMax = 64;
constexpr size_t kPppoeUserMax = 32;
constexpr size_t kPppoePasswordMax = 64;
constexpr size_t kAddressMax = 15;
constexpr uint32_t kPortMax = 65535;

constexpr uint32_t kManualDateTime = 2;
constexpr uint32_t kAutomaticDateTime = 3;
constexpr uint32_t kPppoeNetwork = 1;

constexpr uint32_t kParameterModelPasswordMax = 64;
constexpr uint32_t kOtherPasswordMax = 14;

} // namespace

int32_t CServerKeeper::QueueParam(const char* name, const std::string& value) {
    return ServerManager_SetParamValue(manager_, name, value.c_str(), 1);
}

int32_t CServerKeeper::QueueBoolean(const char* name, bool value) {
    std::string word;
    if (int32_t result = FormatBoolean(value, &word))
        return result;
    return QueueParam(name, word);
}

int32_t CServerKeeper::QueueAddress(const char* name, const std::string& address, std::string* field) {
    if (address.size() > kAddressMax)
        return OS_E_BAD_ARGUMENT;
    const int32_t result = QueueParam(name, address);
    if (result == SERVER_OK)
        *field = address;
    return result;
}

// Ports are written only when given: 0 leaves the device's port as it is.
int32_t CServerKeeper::QueuePort(const char* name, uint32_t port) {
    if (port > kPortMax)
        return OS_E_BAD_ARGUMENT;
    if (port == 0)
        return SERVER_OK;
    return QueueParam(name, std::to_string(port));
}

int32_t CServerKeeper::SetHostName(const std::string& hostName) {
    if (hostName.size() > kHostNameMax)
        return OS_E_BAD_ARGUMENT;
    const int32_t result = QueueParam("system_hostname", hostName);
    if (result == SERVER_OK)
        settings_.hostName = hostName;
    return result;
}

// The password changes only after the reboot, with the new login: the batch would otherwise lock the
// keeper out before the reload.
int32_t CServerKeeper::SetRootPassword(const std::string& password) {
    if (password.size() > kRootPasswordMax)
        return OS_E_BAD_ARGUMENT;
    newPassword_ = password;
    passwordPending_ = true;
    return SERVER_OK;
}

int32_t CServerKeeper::SetDateTimeMode(uint32_t mode) {
    // The manual mode comes with its date and time, through SetManualDateTime.
    if (mode == kManualDateTime || mode > kAutomaticDateTime)
        return OS_E_BAD_ARGUMENT;
    settings_.dateTimeMode = mode;
    return SERVER_OK;
}

int32_t CServerKeeper::SetManualDateTime(const std::string& date, const std::string& time) {
    if (date.empty() || time.empty())
        return OS_E_BAD_ARGUMENT;
    settings_.dateTimeMode = kManualDateTime;
    manualDate_ = date;
    manualTime_ = time;
    return SERVER_OK;
}

int32_t CServerKeeper::SetNetworkType(uint32_t type) {
    if (type > kPppoeNetwork)
        return OS_E_BAD_ARGUMENT;
    // A device without "network_type" knows no PPPoE and is always on the LAN: choosing the LAN has nothing
    // to write there, while choosing PPPoE is queued and refused like any parameter the device lacks.
    if (!settings_.pppoeCapable && type != kPppoeNetwork)
        return SERVER_OK;
    const std::string value = parameterModel_ ? (type == kPppoeNetwork ? "pppoe" : "lan") : std::to_string(type);
    const int32_t result = QueueParam("network_type", value);
    if (result == SERVER_OK)
        settings_.networkType = type;
    return result;
}

int32_t CServerKeeper::SetPppoeUser(const std::string& user) {
    if (user.size() > kPppoeUserMax)
        return OS_E_BAD_ARGUMENT;
    const int32_t result = QueueParam("network_pppoe_user", user);
    if (result == SERVER_OK)
        settings_.pppoeUser = user;
    return result;
}

int32_t CServerKeeper::SetPppoePassword(const std::string& password) {
    if (password.size() > kPppoePasswordMax)
        return OS_E_BAD_ARGUMENT;
    const int32_t result = QueueParam("network_pppoe_pass", password);
    if (result == SERVER_OK)
        settings_.pppoePassword = password;
    return result;
}

// The keeper takes the new address as the device's at once; the reboot wait finds the device wherever it
// comes back.
int32_t CServerKeeper::SetIpAddress(const std::string& address) {
    const int32_t result = QueueAddress("network_ipaddress", address, &settings_.ipAddress);
    if (result == SERVER_OK) {
        std::lock_guard<std::mutex> lock(addressLock_);
        ipText_ = address;
    }
    return result;
}

int32_t CServerKeeper::SetSubnetMask(const std::string& mask) {
    return QueueAddress("network_subnet", mask, &settings_.subnetMask);
}

int32_t CServerKeeper::SetRouter(const std::string& router) {
    return QueueAddress("network_router", router, &settings_.router);
}

int32_t CServerKeeper::SetDns1(const std::string& dns) {
    return QueueAddress("network_dns1", dns, &settings_.dns1);
}

int32_t CServerKeeper::SetDns2(const std::string& dns) {
    return QueueAddress("network_dns2", dns, &settings_.dns2);
}

int32_t CServerKeeper::SetDhcp(bool dhcp) {
    const int32_t result = QueueBoolean("network_resetip", dhcp);
    if (result == SERVER_OK)
        settings_.dhcp = dhcp;
    return result;
}

// A device with an alternate HTTP port is reached there; its main port stays as it is.
int32_t CServerKeeper::SetHttpPort(uint32_t port) {
    if (port == 0 || port > kPortMax)
        return OS_E_BAD_ARGUMENT;
    const bool alternate = settings_.alternateHttpPort != 0;
    const int32_t result =
        QueueParam(alternate ? "network_http_alternateport" : "network_http_port", std::to_string(port));
    if (result != SERVER_OK)
        return result;
    if (alternate) {
        settings_.alternateHttpPort = port;
    } else {
        std::lock_guard<std::mutex> lock(addressLock_);
        httpPort_ = port;
    }
    return SERVER_OK;
}

int32_t CServerKeeper::SetRtspPort(uint32_t port) {
    const int32_t result = QueuePort("network_rtsp_port", port);
    if (result == SERVER_OK && port != 0)
        settings_.rtspPort = port;
    return result;
}

int32_t CServerKeeper::SetRtpVideoPort(uint32_t port) {
    const int32_t result = QueuePort("network_rtp_videoport", port);
    if (result == SERVER_OK && port != 0)
        settings_.rtpVideoPort = port;
    return result;
}

int32_t CServerKeeper::SetRtpAudioPort(uint32_t port) {
    const int32_t result = QueuePort("network_rtp_audioport", port);
    if (result == SERVER_OK && port != 0)
        settings_.rtpAudioPort = port;
    return result;
}

// Written as "1" / "0" whatever the device's own spelling of booleans. A device without the setting never
// forwards, so turning it off has nothing to write there.
int32_t CServerKeeper::SetUpnpPortForwarding(bool enabled) {
    if (!settings_.upnpCapable && !enabled)
        return SERVER_OK;
    const int32_t result = QueueParam("upnpportforwarding_enable", enabled ? "1" : "0");
    if (result == SERVER_OK)
        settings_.upnpEnabled = enabled;
    return result;
}

// The record is written in the device's own spellings, which the load learnt and the wizard does not
// know: the keeper's letter cases and flags are kept over the record's. So is the device's WPA2
// capability, which no record of the wizard's changes (the classic page's staged record leaves it clear).
int32_t CServerKeeper::SetWirelessConfig(const TWirelessConfig& config) {
    TWirelessConfig record = config;
    const TWirelessConfig& loaded = settings_.wirelessConfig;
    record.keyFormatCase = loaded.keyFormatCase;
    record.authenticationCase = loaded.authenticationCase;
    record.keyLengthSuffix = loaded.keyLengthSuffix;
    record.encryptionIsWord = loaded.encryptionIsWord;
    record.wpa2Capable = loaded.wpa2Capable;

    std::vector<ParamWrite> writes;
    int32_t result = WirelessWrite_Plan(record, parameterModel_, &writes);
    if (result)
        return result;
    for (const ParamWrite& write : writes) {
        if ((result = QueueParam(write.name.c_str(), write.value)))
            return result;
    }
    settings_.wirelessConfig = record;
    return SERVER_OK;
}

int32_t CServerKeeper::SetDdnsEnabled(bool enabled) {
    // Through the generation's DDNS setter, as SetDdnsSettings switches it on: "ddns_enable" keeps its own
    // spelling, which need not be that of the device's other booleans (a second-generation device spells
    // it "1"/"0" beside its "Yes"/"No").
    if (!ddnsSetter_)
        return OS_FAIL;
    const int32_t result = ddnsSetter_->SetEnabled(enabled);
    if (result == SERVER_OK)
        settings_.ddns.enabled = enabled;
    return result;
}

int32_t CServerKeeper::SetDdnsSettings(const std::string& provider, const std::string& server,
                                       const std::string& hostName, const std::string& user,
                                       const std::string& key) {
    // A name, user or key that is missing fails before anything is queued: the device never gets half of
    // the settings.
    if (!ddnsSetter_ || hostName.empty() || user.empty() || key.empty())
        return OS_FAIL;
    IDDNSSetter& setter = *ddnsSetter_;
    int32_t result = setter.SetEnabled(true);
    if (result)
        return result;

    static const struct {
        const char* text;
        uint32_t code;
    } kProviders[] = {
        {"5", kDdnsSetterMakerService},
        {"26", kDdnsSetterOtherProviderA},
        {"2", kDdnsSetterOtherProviderB},
        {"1", kDdnsSetterOtherProviderC},
    };
    if (provider == "24") {
        result = setter.SetCustomServer(kDdnsSetterCustomServer, server);
    } else {
        for (const auto& entry : kProviders) {
            if (provider == entry.text)
                result = setter.SetProvider(entry.code);
        }
    }
    if (result)
        return result;

    if ((result = setter.SetHostName(hostName)) || (result = setter.SetUser(user)) || (result = setter.SetKey(key)))
        return result;

    DdnsSettings& ddns = settings_.ddns;
    ddns.enabled = true;
    ddns.provider = provider;
    ddns.server = server;
    ddns.customServer = provider == "24";
    ddns.hostName = hostName;
    ddns.user = user;
    ddns.key = key;
    return SERVER_OK;
}

uint32_t CServerKeeper::MaxPasswordLength() const {
    return parameterModel_ ? kParameterModelPasswordMax : kOtherPasswordMax;
}

// Models of the third product line and those whose third character is 7 or 8 have a mobile stream, unless
// their firmware is of the first or second product line.
bool CServerKeeper::MobileViewApplies() const {
    const char m = modelName_.size() >= 3 ? modelName_[2] : '\0';
    const bool mobileModel = m == '7' || m == '8' || DeviceGeneration_HasProductLinePrefix(modelName_, 2);
    return mobileModel && !firstProductLine_ && !secondProductLine_;
}

#include "cli/decision_recorder.h"

#include "base/os_result.h"
#include "settings/setting_texts.h"

const std::string* CDecisionRecorder::Find(const char* cliName) const {
    for (const SetupValue& value : values_) {
        if (value.entry->cliName == std::string(cliName))
            return &value.text;
    }
    return nullptr;
}

int32_t CDecisionRecorder::Record(const char* cliName, const std::string& text) {
    const SettingFieldName* entry = SettingFields_Find(cliName);
    if (entry == nullptr)
        return OS_E_BAD_ARGUMENT;
    for (SetupValue& value : values_) {
        if (value.entry == entry) {
            value.text = text;
            return OS_OK;
        }
    }
    values_.push_back({entry, text});
    return OS_OK;
}

int32_t CDecisionRecorder::SetNetworkType(uint32_t) { return OS_OK; }
int32_t CDecisionRecorder::SetIpAddress(const std::string& address) { return Record("ip_address", address); }
int32_t CDecisionRecorder::SetSubnetMask(const std::string& mask) { return Record("subnet_mask", mask); }
int32_t CDecisionRecorder::SetRouter(const std::string& router) { return Record("router", router); }
int32_t CDecisionRecorder::SetDns1(const std::string& dns) { return Record("dns1", dns); }
int32_t CDecisionRecorder::SetDns2(const std::string& dns) { return Record("dns2", dns); }

int32_t CDecisionRecorder::SetDhcp(bool dhcp) {
    return Record("dhcp", dhcp ? setting_texts::kTrue : setting_texts::kFalse);
}

int32_t CDecisionRecorder::SetUpnpPortForwarding(bool enabled) {
    return Record("upnp_port_forwarding", enabled ? setting_texts::kUpnpAuto : setting_texts::kUpnpManual);
}

int32_t CDecisionRecorder::SetHostName(const std::string&) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetRootPassword(const std::string&) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetDateTimeMode(uint32_t) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetManualDateTime(const std::string&, const std::string&) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetPppoeUser(const std::string&) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetPppoePassword(const std::string&) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetHttpPort(uint32_t) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetRtspPort(uint32_t) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetRtpVideoPort(uint32_t) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetRtpAudioPort(uint32_t) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetWirelessConfig(const TWirelessConfig&) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetDdnsEnabled(bool) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetDdnsSettings(const std::string&, const std::string&, const std::string&,
                                           const std::string&, const std::string&) {
    return OS_E_BAD_ARGUMENT;
}

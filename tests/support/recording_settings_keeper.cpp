/*
 * Implements the recording keeper. Every setter formats its arguments as text and passes them
 * through Record, which appends one call line and looks up the status to return. Getters only hand
 * back the public fields that tests fill in.
 */
#include "tests/support/recording_settings_keeper.h"

namespace {

// Booleans are logged as "1" or "0", so SetDhcp(true) is recorded as "SetDhcp(1)".
std::string Flag(bool on) { return on ? "1" : "0"; }

} // namespace

// For example, with refusals["SetDhcp"] = 5, SetDhcp(true) appends "SetDhcp(1)" and returns 5. The
// call is recorded even when it is refused.
int32_t RecordingSettingsKeeper::Record(const std::string& name, const std::string& arguments) {
    calls.push_back(name + "(" + arguments + ")");
    const auto refusal = refusals.find(name);
    return refusal == refusals.end() ? 0 : refusal->second;
}

int32_t RecordingSettingsKeeper::SetHostName(const std::string& hostName) { return Record("SetHostName", hostName); }
int32_t RecordingSettingsKeeper::SetRootPassword(const std::string& password) {
    return Record("SetRootPassword", password);
}
int32_t RecordingSettingsKeeper::SetDateTimeMode(uint32_t mode) {
    return Record("SetDateTimeMode", std::to_string(mode));
}
int32_t RecordingSettingsKeeper::SetManualDateTime(const std::string& date, const std::string& time) {
    // Date and time are joined with a comma: "SetManualDateTime(2020-01-01,12:00)".
    return Record("SetManualDateTime", date + "," + time);
}
int32_t RecordingSettingsKeeper::SetNetworkType(uint32_t type) {
    return Record("SetNetworkType", std::to_string(type));
}
int32_t RecordingSettingsKeeper::SetPppoeUser(const std::string& user) { return Record("SetPppoeUser", user); }
int32_t RecordingSettingsKeeper::SetPppoePassword(const std::string& password) {
    return Record("SetPppoePassword", password);
}
int32_t RecordingSettingsKeeper::SetIpAddress(const std::string& address) { return Record("SetIpAddress", address); }
int32_t RecordingSettingsKeeper::SetSubnetMask(const std::string& mask) { return Record("SetSubnetMask", mask); }
int32_t RecordingSettingsKeeper::SetRouter(const std::string& router) { return Record("SetRouter", router); }
int32_t RecordingSettingsKeeper::SetDns1(const std::string& dns) { return Record("SetDns1", dns); }
int32_t RecordingSettingsKeeper::SetDns2(const std::string& dns) { return Record("SetDns2", dns); }
int32_t RecordingSettingsKeeper::SetDhcp(bool dhcp) { return Record("SetDhcp", Flag(dhcp)); }
int32_t RecordingSettingsKeeper::SetHttpPort(uint32_t port) { return Record("SetHttpPort", std::to_string(port)); }
int32_t RecordingSettingsKeeper::SetRtspPort(uint32_t port) { return Record("SetRtspPort", std::to_string(port)); }
int32_t RecordingSettingsKeeper::SetRtpVideoPort(uint32_t port) {
    return Record("SetRtpVideoPort", std::to_string(port));
}
int32_t RecordingSettingsKeeper::SetRtpAudioPort(uint32_t port) {
    return Record("SetRtpAudioPort", std::to_string(port));
}
int32_t RecordingSettingsKeeper::SetUpnpPortForwarding(bool enabled) {
    return Record("SetUpnpPortForwarding", Flag(enabled));
}
int32_t RecordingSettingsKeeper::SetWirelessConfig(const TWirelessConfig& config) {
    // The whole record is kept for inspection, but only the ssid goes into the call line.
    lastWireless = config;
    return Record("SetWirelessConfig", config.ssid);
}
int32_t RecordingSettingsKeeper::SetDdnsEnabled(bool enabled) { return Record("SetDdnsEnabled", Flag(enabled)); }
int32_t RecordingSettingsKeeper::SetDdnsSettings(const std::string& provider, const std::string& server,
                                                 const std::string& hostName, const std::string& user,
                                                 const std::string& key) {
    // The five DDNS fields are logged in parameter order, separated by commas.
    return Record("SetDdnsSettings", provider + "," + server + "," + hostName + "," + user + "," + key);
}

/*
 * Adapts the real CServerKeeper to the ISettingsKeeper interface, so the settings model can read a
 * loaded device and push edited values without knowing the keeper type. Each getter returns the
 * keeper's value as is. Each setter forwards its arguments unchanged and returns the keeper's
 * int32_t result untouched. The adapter keeps no state beside the keeper reference, so the order
 * of saves is only the order in which callers make them. The DataProvider constructor here wraps a
 * keeper in a newly made adapter and delegates to the constructor that takes a keeper interface.
 */
#include "settings/server_keeper_settings.h"

#include "keeper/server_keeper.h"
#include "settings/data_provider.h"

// Lets callers that hold a CServerKeeper build a provider without making the adapter themselves.
// The adapter keeps only a reference to `keeper`, so the keeper must outlive whatever ends up
// holding that adapter.
DataProvider::DataProvider(CServerKeeper& keeper, bool routerForwardsPorts, IUserPrompter& prompter,
                           SettingsTranslator translate)
    : DataProvider(std::make_unique<ServerKeeperSettings>(keeper), routerForwardsPorts, prompter,
                   std::move(translate)) {}

// Hands on the keeper's reference; no copy of the settings is made in this layer.
const DeviceSettings& ServerKeeperSettings::Settings() const { return keeper_.Settings(); }
const std::string& ServerKeeperSettings::LoginPassword() const { return keeper_.Password(); }
uint32_t ServerKeeperSettings::HttpPort() const { return keeper_.HttpPort(); }

// Like every setter below, this does no checking of its own: the value reaches the keeper exactly
// as given, and the keeper's status code comes back unchanged.
int32_t ServerKeeperSettings::SetHostName(const std::string& hostName) { return keeper_.SetHostName(hostName); }
int32_t ServerKeeperSettings::SetRootPassword(const std::string& password) {
    return keeper_.SetRootPassword(password);
}
int32_t ServerKeeperSettings::SetDateTimeMode(uint32_t mode) { return keeper_.SetDateTimeMode(mode); }
int32_t ServerKeeperSettings::SetManualDateTime(const std::string& date, const std::string& time) {
    return keeper_.SetManualDateTime(date, time);
}
int32_t ServerKeeperSettings::SetNetworkType(uint32_t type) { return keeper_.SetNetworkType(type); }
int32_t ServerKeeperSettings::SetPppoeUser(const std::string& user) { return keeper_.SetPppoeUser(user); }
int32_t ServerKeeperSettings::SetPppoePassword(const std::string& password) {
    return keeper_.SetPppoePassword(password);
}
int32_t ServerKeeperSettings::SetIpAddress(const std::string& address) { return keeper_.SetIpAddress(address); }
int32_t ServerKeeperSettings::SetSubnetMask(const std::string& mask) { return keeper_.SetSubnetMask(mask); }
int32_t ServerKeeperSettings::SetRouter(const std::string& router) { return keeper_.SetRouter(router); }
int32_t ServerKeeperSettings::SetDns1(const std::string& dns) { return keeper_.SetDns1(dns); }
int32_t ServerKeeperSettings::SetDns2(const std::string& dns) { return keeper_.SetDns2(dns); }
// The flag goes through as a bool; turning the "TRUE" / "FALSE" field text into it happens before
// this call.
int32_t ServerKeeperSettings::SetDhcp(bool dhcp) { return keeper_.SetDhcp(dhcp); }
int32_t ServerKeeperSettings::SetHttpPort(uint32_t port) { return keeper_.SetHttpPort(port); }
int32_t ServerKeeperSettings::SetRtspPort(uint32_t port) { return keeper_.SetRtspPort(port); }
int32_t ServerKeeperSettings::SetRtpVideoPort(uint32_t port) { return keeper_.SetRtpVideoPort(port); }
int32_t ServerKeeperSettings::SetRtpAudioPort(uint32_t port) { return keeper_.SetRtpAudioPort(port); }
int32_t ServerKeeperSettings::SetUpnpPortForwarding(bool enabled) { return keeper_.SetUpnpPortForwarding(enabled); }
int32_t ServerKeeperSettings::SetWirelessConfig(const TWirelessConfig& config) {
    return keeper_.SetWirelessConfig(config);
}
int32_t ServerKeeperSettings::SetDdnsEnabled(bool enabled) { return keeper_.SetDdnsEnabled(enabled); }
// Five strings in the order provider, server, host name, user, key; swapping two of these
// same-typed arguments at a call site would still compile and save the wrong values.
int32_t ServerKeeperSettings::SetDdnsSettings(const std::string& provider, const std::string& server,
                                              const std::string& hostName, const std::string& user,
                                              const std::string& key) {
    return keeper_.SetDdnsSettings(provider, server, hostName, user, key);
}

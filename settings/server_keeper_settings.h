// The real server keeper behind the settings model's keeper interface.
#ifndef SETROVA_SETTINGS_SERVER_KEEPER_SETTINGS_H
#define SETROVA_SETTINGS_SERVER_KEEPER_SETTINGS_H

#include "settings/settings_keeper.h"

// A forward declaration is enough here because the class stores only a reference; the full type is
// needed only in the .cpp.
class CServerKeeper;

// Final, and every override forwards to the referenced keeper, so no setting is cached or held
// back in this object.
class ServerKeeperSettings final : public ISettingsKeeper {
  public:
    // `keeper` must outlive this object.
    explicit ServerKeeperSettings(CServerKeeper& keeper) : keeper_(keeper) {}

    // The read side: the device's loaded settings, the login password and the HTTP port.
    const DeviceSettings& Settings() const override;
    const std::string& LoginPassword() const override;
    uint32_t HttpPort() const override;

    // Each setter returns the keeper's int32_t status unchanged.
    int32_t SetHostName(const std::string& hostName) override;
    int32_t SetRootPassword(const std::string& password) override;
    int32_t SetDateTimeMode(uint32_t mode) override;
    int32_t SetManualDateTime(const std::string& date, const std::string& time) override;
    int32_t SetNetworkType(uint32_t type) override;
    int32_t SetPppoeUser(const std::string& user) override;
    int32_t SetPppoePassword(const std::string& password) override;
    int32_t SetIpAddress(const std::string& address) override;
    int32_t SetSubnetMask(const std::string& mask) override;
    int32_t SetRouter(const std::string& router) override;
    int32_t SetDns1(const std::string& dns) override;
    int32_t SetDns2(const std::string& dns) override;
    int32_t SetDhcp(bool dhcp) override;
    int32_t SetHttpPort(uint32_t port) override;
    int32_t SetRtspPort(uint32_t port) override;
    int32_t SetRtpVideoPort(uint32_t port) override;
    int32_t SetRtpAudioPort(uint32_t port) override;
    int32_t SetUpnpPortForwarding(bool enabled) override;
    int32_t SetWirelessConfig(const TWirelessConfig& config) override;
    int32_t SetDdnsEnabled(bool enabled) override;
    int32_t SetDdnsSettings(const std::string& provider, const std::string& server, const std::string& hostName,
                            const std::string& user, const std::string& key) override;

  private:
    // A reference, not an owner: copies of this object share one keeper, and the reference member
    // makes copy assignment unavailable.
    CServerKeeper& keeper_;
};

#endif
